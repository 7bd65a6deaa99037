// Set-up of the expedition screen tests.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"

#include "Classes/data/Board.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"

#include <functional>

using platform::testing::Player;

namespace testing_support {

// The pack has to be filled before depart. Each item is first added to the stock and then packed
// in the same amount, so packing 3 finds the 3 it needs.
OnExpedition::OnExpedition(int sid, std::initializer_list<std::pair<int, int>> pack) {
    data::Crusade *crusade = data::Crusade::getInstance();
    for (const auto &[iid, units] : pack) {
        data::Item::getInstance()->userItemPlus(iid, units);
        crusade->packageIn(iid, units);
    }
    // The first stage is open from the start; the expedition's own stage is opened too.
    data::Stage::getInstance()->getUserStages();
    // This must come before depart, which is given the same stage.
    data::Stage::getInstance()->addUserStage(sid);
    crusade->depart(sid);
}

// Searches the stage map line by line and puts the party on the first cell with this fid. If there
// is none it returns false and the party does not move, so callers should check the result.
bool OnExpedition::standOn(int fid) {
    data::Crusade *crusade = data::Crusade::getInstance();
    for (const platform::Variant &line : crusade->getStageMap())
        for (const platform::Variant &cell : line.asList())
            if (cell.get("fid").asInt() == fid) {
                // The target comes from the cell's own x and y, so the order of lines and cells in
                // the map does not matter.
                crusade->move(cell.get("x").asInt(), cell.get("y").asInt(), true,
                              data::Guid::getInstance()->expeditionLessons());
                return true;
            }
    return false;
}

void OnExpedition::show(const platform::NodePtr &screen, int z) {
    scene()->addChild(screen, z);
    // The frames let the new screen enter the scene and settle before a test reads or taps it.
    Player::stepFrames(2);
}

// The pointers are borrowed from the list and hold only as long as it keeps those rows, so fetch
// them again after an action that may rebuild it. A missing list gives the same empty result as a
// list without rows.
std::vector<platform::ui::Widget *> rowsOf(platform::Node *root) {
    std::vector<platform::ui::Widget *> rows;
    auto *list = platform::ui::seekByName<platform::ui::ListView>(root, "list");
    if (!list) return rows;
    for (const platform::ui::WidgetPtr &row : list->getItems())
        rows.push_back(row.get());
    return rows;
}

// A null root or a missing node gives an empty text, so a check against a non-empty text fails
// without a crash.
std::string textIn(platform::Node *root, const std::string &name) {
    platform::Node *node = root ? platform::ui::seekByName(root, name) : nullptr;
    return node ? Player::textOf(node) : std::string();
}

// Looks at a node before its children and takes the first match. A hidden node ends the search
// below it, so a visible child of a hidden parent is not found.
platform::Node *firstShown(platform::Node *root, const std::function<bool(platform::Node *)> &match) {
    if (!root || !root->isVisible()) return nullptr;
    if (match(root)) return root;
    for (const platform::NodePtr &child : root->getChildren())
        if (platform::Node *hit = firstShown(child.get(), match)) return hit;
    return nullptr;
}

bool tapIn(platform::Node *root, const std::string &name) {
    platform::Node *node = firstShown(root, [&name](platform::Node *n) { return n->getName() == name; });
    if (!node) return false;
    // The centre is worked out only after things have settled, so the tap does not aim at a place
    // the node is just leaving.
    Player::settle();
    Player::tapAt(Player::centreOf(node));
    Player::stepFrames(1);
    return true;
}

std::vector<std::string> tipsShown() {
    std::vector<std::string> out;
    // A std::function, because the lambda has to call itself through the captured name.
    std::function<void(platform::Node *)> walk = [&](platform::Node *n) {
        // Tips under a hidden node are left out with their whole branch.
        if (!n->isVisible()) return;
        if (n->getName() == "tipText") out.push_back(Player::textOf(n));
        for (const platform::NodePtr &child : n->getChildren())
            walk(child.get());
    };
    walk(platform::Director::getInstance()->getRunningScene());
    return out;
}

// Gives just the text of each history line, in the order the board returns them.
std::vector<std::string> boardLines(int n) {
    std::vector<std::string> out;
    for (const platform::Variant &line : data::Board::getInstance()->getHistory(n).asList())
        out.push_back(line.get("content").asString());
    return out;
}

} // namespace testing_support
