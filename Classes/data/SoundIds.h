// The ids the sound player knows (SoundManager): positive ids are effects, negative ids background music. Named
// once here for every screen; tools/validate-content checks that each has a shipped file under Resources/sound.
#pragma once

namespace data::sound {

constexpr int HERO_DIES = 1;       // playerdie.MP3
constexpr int HERO_HURT = 2;       // playerhurt.MP3
constexpr int HERO_ATTACK = 3;     // playeratk.MP3
constexpr int ENEMY_DIES = 4;      // enemydie.MP3
constexpr int ENEMY_HURT = 5;      // enemyhurt.MP3
constexpr int ENEMY_ATTACK = 6;    // enemyatk.MP3
constexpr int MINT = 7;            // alchemy.MP3
constexpr int GATHER = 8;          // collection.MP3
constexpr int BOARD_OPEN = 9;      // openboard.MP3
constexpr int POPUP = 10;          // popup.MP3
constexpr int RECALL = 11;         // recall.MP3
constexpr int NEW_VIEW = 12;       // newview.wav
constexpr int WAREHOUSE_OPEN = 13; // openwarehouse.MP3
constexpr int BUTTON_TAP = 14;     // undefine.wav
constexpr int STEP = 15;           // step1.MP3, the party's steps alternate with STEP_OTHER
constexpr int STEP_OTHER = 16;     // step2.MP3
constexpr int FAST_ADD = 17;       // fastAdd.wav, a held plus or minus
constexpr int FINISHED = 18;       // buidFinish.MP3: built, made, recruited
constexpr int LACKING = 19;        // lack.wav: refused for want of something
constexpr int HIT = 20;

constexpr int MANOR_MUSIC = -1;  // bgmap.MP3
constexpr int BATTLE_MUSIC = -2; // bgbattle.MP3
constexpr int MAP_MUSIC = -3;    // bgmap.MP3

} // namespace data::sound
