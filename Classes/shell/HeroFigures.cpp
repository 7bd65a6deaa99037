// The words come from the text table so the stat names read the same on every screen.
#include "Classes/shell/HeroFigures.h"

#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"

std::string heroFigure(int word, const std::string &value) {
    return data::Lang::getInstance()->getWord(word) + ": " + value;
}

std::string heroFiguresLine(const std::string &life, const std::string &power, const std::string &speed) {
    using namespace data::text;
    return heroFigure(LIFE, life) + "  " + heroFigure(POWER, power) + "  " + heroFigure(SPEED, speed);
}
