// The fallen party's lines on the message board.
#include "Classes/shell/LossReport.h"

#include "Classes/data/Amounts.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/Notice.h"

#include <string>

namespace loss_report {

namespace {

// "name x amount " for each entry with a positive amount, in the player's language.
std::string counted(const platform::VariantList &entries) {
    std::string text;
    for (const platform::Variant &entry : entries) {
        const int amount = entry.get("amount").asInt();
        if (amount > 0) text += data::amountText(entry.get("name").asString(), amount) + " ";
    }
    return text;
}
} // namespace

void post(const platform::VariantMap &ace) {
    const bool defeated = platform::lookup(ace, "cause").asInt() == data::Crusade::CAUSE_DEFEATED;
    // A party the tutorial spared from starving lost nobody: the board says it came home.
    const bool spared = !defeated && platform::lookup(ace, "spared").asBool();
    Notice *notice = Notice::getInstance();
    data::Lang *lang = data::Lang::getInstance();
    notice->postBoard(lang->getWord(spared     ? data::text::STARVED_SPARED
                                    : defeated ? data::text::PARTY_BEATEN
                                               : data::text::PARTY_STARVED));
    std::string line = (spared ? "" : lang->getWord(data::text::LOSS_FALLEN) + " ") +
                       counted(platform::lookup(ace, "roles").asList());
    const std::string lost = counted(platform::lookup(ace, "items").asList());
    if (!lost.empty()) line += (line.empty() ? "" : "\n") + lang->getWord(data::text::LOSS_ITEMS) + " " + lost;
    if (!line.empty()) notice->postBoard(line);
}

} // namespace loss_report
