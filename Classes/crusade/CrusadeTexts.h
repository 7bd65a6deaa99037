// Ids of the text table that the pack, gate, cemetery and wild tavern screens show.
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
constexpr int REVIVAL_REFUSED = 210102;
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

} // namespace crusade_texts
