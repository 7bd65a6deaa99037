// The six console commands. The console runs each handler on the main thread, so the handlers may use the data
// modules and the scene; they refuse to act until the boot has made the modules. Words are checked before
// anything changes: a word that is not a number, a number out of range or an id the catalogue lacks is
// answered and changes nothing.
#include "Classes/debug/DebugCommand.h"

#include "Classes/core/String.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/shell/Gateway.h"
#include "platform/net/console/Console.h"
#include "platform/scene/Director.h"

#include <charconv>
#include <climits>
#include <optional>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The handler lives in a function-local static, so it is built on first use and setFogSwitch can
// run at any moment, even before main. It is returned by reference so that setFogSwitch can assign
// to it; while it is empty, crusadeFog falls back to fogLayerSwitch.
DebugCommand::FogSwitch &fogSwitch() {
    static DebugCommand::FogSwitch fog;
    return fog;
}

// Trimmed, then split at spaces into its non-empty words.
Words wordsOf(const std::string &args) {
    webdevlib::String text(args);
    text.trim();
    Words words;
    for (const webdevlib::String &word : text.split(" "))
        words.push_back(word);
    return words;
}

// A word echoed back: at most 32 bytes, control and non-ASCII bytes as "?".
std::string shown(const std::string &word) {
    std::string out;
    for (unsigned char ch : word.substr(0, 32))
        out += (ch >= 0x20 && ch < 0x7f) ? static_cast<char>(ch) : '?';
    // The original length decides: a word of 32 bytes is shown whole, one of 33 as its first 32
    // bytes and the dots.
    if (word.size() > 32) out += "...";
    return out;
}

// A whole decimal number within int, or nothing: "12x", "", "1e3" and 99999999999 are not numbers here.
std::optional<int> numberOf(const std::string &word) {
    // Wider than int, so that a number just past int still parses and can be compared with the
    // limits; one too long even for long long comes back as an error from from_chars.
    long long value = 0;
    const char *end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with stop at
    // the "x"; comparing stop with end refuses it. A leading "+" is refused too, but "-5" passes,
    // so callers that need a positive number must test for it.
    if (word.empty() || error != std::errc() || stop != end || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// on/off in the words a developer types; anything else is no answer.
std::optional<bool> switchOf(const std::string &word) {
    // The match is case-sensitive: "ON" gives nullopt, which callers answer with a usage text
    // instead of taking it for off.
    if (word == "on" || word == "1" || word == "true") return true;
    if (word == "off" || word == "0" || word == "false") return false;
    return std::nullopt;
}

std::string onOff(bool on) { return on ? "on" : "off"; }

std::string named(const platform::Variant &row, int id) {
    // With the name "Rope" and id 7 the result is "Rope (7)"; a row without a name gives just
    // "(7)", with no stray space.
    const std::string name = row.get("name").asString();
    return (name.empty() ? std::string() : name + " ") + "(" + std::to_string(id) + ")";
}

// The expedition map's fog as the map draws it: the running scene's tile layer of that name.
bool fogLayerSwitch(bool on) {
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    // There may be no running scene, or one without this layer; both end in false, which
    // crusadeFog reports as no open map.
    platform::Node *fog = scene ? scene->findByName("fogLayer") : nullptr;
    if (!fog) return false;
    fog->setVisible(on);
    return true;
}

const char *const kNotReady = "not done: the game is still starting; try again once the manor is shown";

// Parses the id word of "<command> <action> <id>" and looks it up; an answer when it fails.
std::optional<int> idOf(const Words &words, const std::string &what, std::string &answer) {
    // The count is tested before words[1] is read. The answer is written only on failure, so a
    // caller must return it when the result is empty and may ignore it otherwise.
    if (words.size() < 2) {
        answer = what + ": wants an id";
        return std::nullopt;
    }
    std::optional<int> id = numberOf(words[1]);
    if (!id || *id <= 0) answer = what + ": \"" + shown(words[1]) + "\" is not an id";
    // Zero and negative numbers parse but are refused like non-numbers, so an id handed back is at
    // least 1.
    return id && *id > 0 ? id : std::nullopt;
}

} // namespace

DebugCommand *DebugCommand::getInstance() {
    // Built on the first call and kept until the program ends, so the pointer that launch stores
    // in the console's handlers stays valid.
    static DebugCommand instance;
    return &instance;
}

// Setting an empty FogSwitch brings back the default, the scene's own fog layer.
void DebugCommand::setFogSwitch(FogSwitch fog) { fogSwitch() = std::move(fog); }

// Commands are registered before the console starts, so a client that connects at once finds them.
// If the console is already running, the result is true and listenPort is not used.
bool DebugCommand::launch(int listenPort) {
    DebugCommand *commands = getInstance();
    platform::Console &console = platform::Console::shared();
    // Every command but the statistics uses the data modules, which the boot's worker may still be making.
    auto gated = [commands](std::string (DebugCommand::*handler)(const std::string &)) {
        // The readiness test sits inside the returned function, so it runs at each call and not at
        // registration: a command refused during the boot works later without being registered
        // again. The handler is captured by value because gated's own parameter is gone by then.
        return [commands, handler](const std::string &args) {
            // Wrapped in std::string because both returns of this lambda must have the same type.
            if (!Gateway::modulesReady()) return std::string(kNotReady);
            return (commands->*handler)(args);
        };
    };
    console.addCommand("item", "道具操作，plus添加道具，shop添加商品，produce添加制作", gated(&DebugCommand::item));
    console.addCommand("status", "on开启，off关闭",
                       [commands](const std::string &args) { return commands->status(args); });
    console.addCommand(
        "crusade",
        "出征。move移动位置，x，y；encounter设置遇敌；fog战争迷雾on打开，off关闭；consume消耗move移动battle战斗",
        gated(&DebugCommand::crusade));
    console.addCommand("talent", "天赋操作，add添加天赋", gated(&DebugCommand::talent));
    console.addCommand("task", "sudden随机事件..", gated(&DebugCommand::task));
    console.addCommand("role", "角色操作，add添加角色", gated(&DebugCommand::role));
    if (console.running()) return true;
    // The loopback address can be reached only from the device itself.
    return console.start(listenPort, "127.0.0.1");
}

std::string DebugCommand::item(const std::string &args) {
    const Words words = wordsOf(args);
    if (words.empty()) return "item: wants plus ID [AMOUNT], shop ID or produce ID";
    const std::string &action = words[0];
    // The action is checked before the id, so a mistyped action is named even when the id is
    // missing as well.
    if (action != "plus" && action != "shop" && action != "produce")
        return "item: unknown action \"" + shown(action) + "\" (plus, shop or produce)";
    std::string answer;
    const std::optional<int> id = idOf(words, "item " + action, answer);
    if (!id) return answer;
    data::Item *items = data::Item::getInstance();
    const platform::Variant row = items->getItemByIID(*id);
    if (row.asMap().empty()) return "item " + action + ": the catalogue has no item " + std::to_string(*id);

    if (action == "plus") {
        // Exactly three words give an amount; any other count gives one.
        int amount = 1;
        if (words.size() == 3) {
            std::optional<int> n = numberOf(words[2]);
            if (!n || *n <= 0) return "item plus: the amount must be a whole number from 1 to 2147483647";
            amount = *n;
        }
        // Kept as long long so that the sum below cannot overflow int: with 2147483600 in stock,
        // 47 more is accepted and 48 is refused.
        const long long before = items->getUserItemAmountByIID(*id);
        if (before + amount > INT_MAX)
            return "item plus: not added: " + named(row, *id) + " holds " + std::to_string(before) + " and " +
                   std::to_string(amount) + " more would pass 2147483647";
        if (!items->userItemPlus(*id, amount)) return "item plus: not added: the save refused the change";
        // The stock is read again instead of being computed from the sum, so the answer shows what
        // the data module now holds.
        return "item plus: added " + std::to_string(amount) + " x " + named(row, *id) + ", stock now " +
               std::to_string(items->getUserItemAmountByIID(*id));
    }
    if (action == "shop") {
        // Shown first and checked afterwards: the item counts as sold only if the manor shop's own
        // list then contains its iid. If it does not, the change is undone below.
        items->shopItemShow(*id);
        for (const platform::Variant &listed : items->getShopByFID(data::Item::MANOR_SHOP))
            if (listed.get("iid").asInt() == *id)
                return "item shop: " + named(row, *id) + " is now in the manor's shop";
        // Shown but not sold there: the row would only sit in the save.
        items->shopItemHide(data::Item::MANOR_SHOP, *id);
        return "item shop: the manor's shop has no price for " + named(row, *id) + "; nothing shown";
    }
    // Tested before addUserProduct, so an item with an empty recipe list is not added as a
    // product.
    if (row.get("produce").asList().empty())
        return "item produce: " + named(row, *id) + " has no recipe; nothing added";
    items->addUserProduct(*id);
    return "item produce: " + named(row, *id) + " can now be made in the workshop";
}

std::string DebugCommand::status(const std::string &args) {
    // The whole trimmed text must be the word, so "on now" is refused. This is stricter than
    // switchOf: "1" and "true" are not accepted here.
    const std::string word = webdevlib::trimmed(args);
    if (word != "on" && word != "off") return "status: wants on or off";
    platform::Director::getInstance()->setStatsVisible(word == "on");
    return "status: statistics " + word;
}

std::string DebugCommand::crusade(const std::string &args) {
    const Words words = wordsOf(args);
    if (words.empty()) return "crusade: wants move X Y, encounter on|off, fog on|off or consume move|battle on|off";
    const std::string &action = words[0];
    data::Crusade *expedition = data::Crusade::getInstance();
    if (action == "move") {
        // Exactly three words are needed here, while the other actions ignore extra words: "fog on
        // please" still switches the fog on.
        if (words.size() != 3) return "crusade move: wants x and y";
        return crusadeMove(words[1], words[2]);
    }
    if (action == "fog") {
        if (words.size() < 2) return "crusade fog: wants on or off";
        return crusadeFog(words[1]);
    }
    if (action == "encounter") {
        // A missing word and an unknown one both become nullopt and get the same answer.
        std::optional<bool> on = words.size() >= 2 ? switchOf(words[1]) : std::nullopt;
        if (!on) return "crusade encounter: wants on or off";
        expedition->encounterSwitch = *on;
        return "crusade encounter: encounters " + onOff(*on);
    }
    if (action == "consume") {
        // The count comes first, so words[1] and words[2] are read only when they exist. Past this
        // test, a word that is not "move" must be "battle".
        if (words.size() < 3 || (words[1] != "move" && words[1] != "battle"))
            return "crusade consume: wants move or battle, then on or off";
        std::optional<bool> on = switchOf(words[2]);
        if (!on) return "crusade consume " + words[1] + ": wants on or off";
        (words[1] == "move" ? expedition->moveConsumeSwitch : expedition->battleConsumeSwitch) = *on;
        return "crusade consume: food for each " + std::string(words[1] == "move" ? "step" : "battle") + " " +
               onOff(*on);
    }
    return "crusade: unknown action \"" + shown(action) + "\" (move, encounter, fog or consume)";
}

std::string DebugCommand::crusadeMove(const std::string &xWord, const std::string &yWord) {
    const std::optional<int> x = numberOf(xWord);
    const std::optional<int> y = numberOf(yWord);
    if (!x || !y) return "crusade move: x and y must be whole numbers";
    data::Crusade *expedition = data::Crusade::getInstance();
    const platform::Variant record = expedition->getUserCrusade();
    if (record.get("depart").asInt() != 1) return "crusade move: no expedition is under way";
    const data::CrusadePoint at = expedition->move(*x, *y, true, data::Guid::getInstance()->expeditionLessons());
    const std::string stage = std::to_string(expedition->getSid());
    // The point returned by move tells the outcome: if it differs from the requested one in x or
    // y, the request is answered as off the map.
    if (static_cast<int>(at.x) != *x || static_cast<int>(at.y) != *y) {
        const platform::VariantMap map = expedition->getStage();
        auto side = [&map](const char *key) {
            // Looked up with find because the map is const and a missing size should show as "?"
            // without hiding the rest of the answer.
            auto found = map.find(key);
            return found == map.end() ? std::string("?") : found->second.asString();
        };
        return "crusade move: (" + std::to_string(*x) + ", " + std::to_string(*y) + ") lies off the map of stage " +
               stage + " (" + side("width") + " x " + side("height") + "); not moved";
    }
    return "crusade move: the party is at (" + std::to_string(*x) + ", " + std::to_string(*y) + ") on stage " + stage;
}

std::string DebugCommand::crusadeFog(const std::string &word) {
    std::optional<bool> on = switchOf(word);
    if (!on) return "crusade fog: wants on or off";
    // One branch is a temporary, so the expression yields a new FogSwitch, which the const
    // reference keeps alive to the end of the function. The call therefore runs on a copy of the
    // stored handler.
    const FogSwitch &fog = fogSwitch() ? fogSwitch() : FogSwitch(fogLayerSwitch);
    if (!fog(*on)) return "crusade fog: no map open";
    return "crusade fog: fog " + onOff(*on);
}

std::string DebugCommand::talent(const std::string &args) {
    const Words words = wordsOf(args);
    if (words.empty() || words[0] != "add") return "talent: wants add ID";
    std::string answer;
    const std::optional<int> id = idOf(words, "talent add", answer);
    if (!id) return answer;
    data::Talent *talents = data::Talent::getInstance();
    const platform::Variant row = talents->getTalentByID(*id);
    // A non-empty row is not enough: its own talent_id must match, so a row belonging to another
    // talent counts as missing.
    if (row.asMap().empty() || row.get("talent_id").asInt() != *id)
        return "talent add: the catalogue has no talent " + std::to_string(*id);
    talents->addTalent(*id);
    return "talent add: the player holds talent " + named(row, *id);
}

std::string DebugCommand::task(const std::string &args) {
    // The text is not split into words, so "12 13" reaches numberOf whole and is refused at the
    // space.
    const std::string word = webdevlib::trimmed(args);
    data::Task *tasks = data::Task::getInstance();
    if (word.empty()) return "task: wants sudden or a task id";
    if (word == "sudden") {
        const int tid = tasks->suddenCheck();
        if (tid == 0) return "task sudden: no sudden event may come now";
        return "task sudden: sudden event " + std::to_string(tid) + " came";
    }
    const std::optional<int> tid = numberOf(word);
    if (!tid || *tid <= 0) return "task: \"" + shown(word) + "\" is neither sudden nor a task id";
    // An empty type is the sign that the catalogue lacks the task; it is tested before achieve, so
    // an unknown id changes nothing.
    if (tasks->getTaskByTID(*tid).get("type").asString().empty())
        return "task: the catalogue has no task " + std::to_string(*tid);
    if (!tasks->achieve(*tid))
        return "task: task " + std::to_string(*tid) + " not achieved (achieved already, or its conditions are not met)";
    return "task: task " + std::to_string(*tid) + " achieved";
}

std::string DebugCommand::role(const std::string &args) {
    const Words words = wordsOf(args);
    if (words.empty() || words[0] != "add") return "role: wants add ID";
    std::string answer;
    const std::optional<int> id = idOf(words, "role add", answer);
    if (!id) return answer;
    data::Role *roles = data::Role::getInstance();
    const platform::Variant row = roles->getRoleByRID(*id);
    if (row.asMap().empty() || row.get("rid").asInt() != *id)
        return "role add: the catalogue has no hero " + std::to_string(*id);
    // Counted before and after addRole because success is judged by growth: from 1 to 2 the hero
    // joined, from 1 to 1 the change was refused.
    const int before = roles->getUserRoleAmountByRID(*id);
    roles->addRole(*id);
    const int after = roles->getUserRoleAmountByRID(*id);
    if (after <= before) return "role add: not added: the save refused the change";
    return "role add: hero " + named(row, *id) + " joined, " + std::to_string(after) + " now";
}
