// The words come from the text table so the stat names read the same on every screen.
#include "Classes/shell/HeroFigures.h"

#include "Classes/data/Lang.h"

namespace {
constexpr int kLife = 110201, kPower = 110203, kSpeed = 110204;

std::string pair(int word, const std::string &value) { return data::Lang::getInstance()->getWord(word) + ": " + value; }
} // namespace

std::string heroFiguresLine(const std::string &life, const std::string &power, const std::string &speed) {
    return pair(kLife, life) + "  " + pair(kPower, power) + "  " + pair(kSpeed, speed);
}
