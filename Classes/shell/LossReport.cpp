// The fallen party's lines on the message board.
#include "Classes/shell/LossReport.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/shell/Notice.h"

#include <string>

namespace loss_report {

namespace {
// "太空能量耗尽，远征队饿着肚子回到了庄园，英雄们平安无事。"
constexpr int SPARED_TEXT = 190902;

// "name x amount " for each entry with a positive amount.
std::string counted(const platform::VariantList &entries) {
    std::string text;
    for (const platform::Variant &entry : entries) {
        const int amount = entry.get("amount").asInt();
        if (amount > 0) text += entry.get("name").asString() + "x" + std::to_string(amount) + " ";
    }
    return text;
}
} // namespace

void post(const platform::VariantMap &ace) {
    const bool defeated = platform::lookup(ace, "cause").asInt() == data::Crusade::CAUSE_DEFEATED;
    // A party the tutorial spared from starving lost nobody: the board says it came home.
    const bool spared = !defeated && platform::lookup(ace, "spared").asBool();
    Notice *notice = Notice::getInstance();
    if (spared)
        notice->postBoard(data::Lang::getInstance()->getWord(SPARED_TEXT));
    else
        notice->postBoard(defeated ? "你被击败了，探险队伍迷失在了茫茫宇宙中......"
                                   : "食物耗尽了，探险队伍迷失在了茫茫宇宙中......");
    std::string line = (spared ? "" : "探险死亡: ") + counted(platform::lookup(ace, "roles").asList());
    const std::string lost = counted(platform::lookup(ace, "items").asList());
    if (!lost.empty()) line += (line.empty() ? "探险损失: " : "\n探险损失: ") + lost;
    if (!line.empty()) notice->postBoard(line);
}

} // namespace loss_report
