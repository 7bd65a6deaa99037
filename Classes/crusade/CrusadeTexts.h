// Ids of the text table that the pack, gate, cemetery, wild tavern and map popups show.
#pragma once

namespace crusade_texts {

// The cemetery rows and the tavern's hero figures.
constexpr int LIFE = 110201;
constexpr int SKILL = 110202;
constexpr int POWER = 110203;
constexpr int SPEED = 110204;
constexpr int EFFECT = 110205;
// Revival and burial lines.
constexpr int STANDS_UP = 210101;
constexpr int BURIED = 210103;
constexpr int HERO = 210104;

// A gate whose keys the party lacks, and one the save would not let the party through.
constexpr int GATE_NO_KEYS = 190601;
constexpr int GATE_FAILED = 190602;
// A burial the save refused.
constexpr int BURIAL_FAILED = 190603;
// Why the legendary heroes offer no burial.
constexpr int CANNOT_BURY = 190604;
// A recruitment the save refused after the price was met.
constexpr int RECRUIT_FAILED = 190605;
// A change the save would not take.
constexpr int SAVE_REFUSED = 190200;
// The keys a shut field asks for.
constexpr int NEEDS_KEY = 191100;
// The go-home question: a beacon used, one bought, or the way home free for a purse that cannot buy one.
constexpr int HOME_BY_BEACON = 191101;
constexpr int HOME_BUYS_BEACON = 191102;
constexpr int HOME_FREE = 191103;
// What the revival popup offers: revival or burial, or revival alone for a hero that cannot be buried.
constexpr int REVIVE_OR_BURY = 191104;
constexpr int REVIVE_ONLY = 191105;

} // namespace crusade_texts
