// A hero's life, attack and speed on one line as every screen shows them, each word from the text table and
// the pairs spaced apart: "生命: 80  攻击: 6  速度: 1".
#pragma once

#include <string>

// One figure with its word, as every screen spaces it: "攻击: 6".
std::string heroFigure(int word, const std::string &value);
std::string heroFiguresLine(const std::string &life, const std::string &power, const std::string &speed);
