// Built from "rank.csb". It listens to the ranking module only through its listener pool, and every reply
// it starts carries this opening's token, so nothing reaches a screen that has closed.
#include "Classes/manor/Ranking.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/RankRegister.h"
#include "Classes/manor/RankTranslate.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/BoardRoom.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

namespace {

// What the screen says when an exchange ends without a list.
int failureText(int reason) {
    // NO_SERVICE does not come through here: the listener in init() sends it to showNoService(),
    // whose text also needs the name of the settings file.
    switch (reason) {
    case data::Ranking::TRANSPORT:
        return data::text::RANK_NO_CONNECTION;
    case data::Ranking::BAD_REPLY:
        return data::text::RANK_BAD_REPLY;
    case data::Ranking::DEVICE_ID_MALFORMED:
        return data::text::RANK_DEVICE_ID_MALFORMED;
    case data::Ranking::DEVICE_ID_UNWRITABLE:
        return data::text::RANK_DEVICE_ID_UNWRITABLE;
    default:
        return data::text::RANK_REFUSED;
    }
}

std::string word(int id) { return data::Lang::getInstance()->getWord(id); }

// The reply's code as the ranking module reads it; -1 when the reply has none, 1 for a code the screen has
// no answer of its own for.
long long codeOf(const std::string &body) {
    data::Ranking::Reply reply;
    if (!data::Ranking::readReply(body, reply)) return -1;
    // These are the codes reqRegCallback() has a case for, so a new case there needs its code here
    // too. 110102 comes back unchanged, while 7 becomes 1 and ends in the default branch. A reply
    // whose own code is -1 also becomes 1, which keeps -1 for replies that could not be read.
    for (long long code : {0LL, 110102LL, 110103LL})
        if (reply.code == code) return code;
    return 1;
}

} // namespace

// The screen is returned even when init() stops early; `list` is then null and showBoard() does
// nothing.
std::shared_ptr<Ranking> Ranking::create() {
    auto screen = std::make_shared<Ranking>();
    screen->init();
    return screen;
}

Ranking::~Ranking() = default;

void Ranking::init() {
    setName("rankingLayer");
    platform::Node *loaded = screenkit::addScreenLayout(this, BlackMask::createBackdrop(), "rank.csb");
    if (!loaded) return;

    if (auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded, "backArea")) {
        back_key::setButton(back);
        back->setTouchEnabled(true);
        back->addTouchEventListener([](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::VENTURE);
        });
    }
    comrankBtn = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded, "comrankBtn");
    if (comrankBtn) {
        comrankBtn->setTouchEnabled(true);
        comrankBtn->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            data::Ranking *ranking = data::Ranking::getInstance();
            // The chosen tab is kept in the ranking module, not here, so showBoard() reads it back
            // from there: 0 becomes 1, and anything else becomes 0.
            ranking->setRankType(ranking->getRankType() == 0 ? 1 : 0);
            showBoard();
        });
    }
    comrankText = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(loaded, "comrankText");
    panel = QuilUtils::seekChildByName(loaded, "Panel_1");
    scanDegreeTitle = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, "scanDegreeTitle");
    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(panel, "ListView_1");
    // Stopping here leaves the models, the status line and the listeners unmade.
    if (!panel || !list) return;
    fitList();
    addEventPool(Notice::getInstance()->addListener(Notice::FOLD, [this] { fitList(); }), Notice::getInstance());

    if (platform::ui::Widget *row = list->getItem(list->getIndex(QuilUtils::seekChildByName(list, "Panel_2")))) {
        // The row in the layout serves as a pattern. Shared ownership is taken before
        // removeItem(), as the list may hold the last other reference and the raw pointer would
        // then dangle.
        rowModel = std::dynamic_pointer_cast<platform::ui::Widget>(row->shared_from_this());
        list->removeItem(list->getIndex(row));
    }
    if (platform::ui::Widget *head = list->getItem(list->getIndex(QuilUtils::seekChildByName(list, "Panel_7")))) {
        headModel = std::dynamic_pointer_cast<platform::ui::Widget>(head->shared_from_this());
        list->removeItem(list->getIndex(head));
    }

    // Where the list would be: the line that says why there is none.
    auto line = platform::ui::Text::create("", "", 30);
    line->setName("rankStatus");
    line->setTextColor({233, 234, 208, 255});
    line->setAnchorPoint({0.5f, 0.5f});
    const platform::Vec2 at = list->getPosition();
    const platform::Size size = list->getContentSize();
    // Takes the list's position as its top left corner, as showBoard() does for the spinner. A
    // list at (20, 900) measuring 600 by 900 puts the line's centre at (320, 600), a third of the
    // way down.
    line->setPosition(at.x + size.width / 2, at.y - size.height / 3);
    line->setVisible(false);
    panel->addChild(line, 20);
    status = line.get();

    data::Ranking *ranking = data::Ranking::getInstance();
    addEventPool(ranking->addListener(data::Ranking::REQ_RANKINFO,
                                      [this](const platform::VariantList &rows) { reqRankListInfoSeccess(rows); }),
                 ranking);
    addEventPool(ranking->addListener(data::Ranking::REQ_REGISTER, [this] { openRegister(); }), ranking);
    addEventPool(ranking->addListener(data::Ranking::REQ_FAILED,
                                      [this](const int &reason) {
                                          // Tested before failureText(), whose default would
                                          // report it as a refusal.
                                          if (reason == data::Ranking::NO_SERVICE) {
                                              showNoService();
                                              return;
                                          }
                                          showFailure(failureText(reason));
                                      }),
                 ranking);
}

void Ranking::fitList() {
    if (!list) return;
    reachDownToBoard(list);
    // Position less height times anchor gives the list's bottom edge whatever its anchor: y 1000,
    // height 900 and anchor 1 give 100. It has to follow reachDownToBoard(), which settles the
    // list's height.
    if (platform::Node *foot = QuilUtils::seekChildByName(panel, "Image_10_0"))
        foot->setPositionY(list->getPositionY() - list->getContentSize().height * list->getAnchorPoint().y);
}

void Ranking::updateProperty() {
    // The board first, in the sub screens' shape, so the list knows where it may reach.
    screenkit::attachOverlays(this);
    // Comes before showBoard(), because a new spinner takes the list's size at that moment.
    fitList();
    showBoard();
}

void Ranking::showBoard() {
    if (!list) return;
    open = true;
    // A change of tab counts as a new opening too, so a registration reply asked for before the
    // switch is dropped.
    ++opening;
    list->removeAllItems();
    status->setVisible(false);
    data::Ranking *ranking = data::Ranking::getInstance();
    if (ranking->getRankType() == 0) {
        // A spinner still turning from an earlier call is kept, so quick taps on the tab button do
        // not stack several.
        if (!spinner) {
            spinner = RankTranslate::create(list->getContentSize());
            spinner->setAnchorPoint({0, 1});
            spinner->setPosition(list->getPosition());
            panel->addChild(spinner, 10);
        }
        if (comrankText) comrankText->setString(word(data::text::RANK_EXPLORATION));
        if (scanDegreeTitle) scanDegreeTitle->setString(word(data::text::RANK_EXPLORATION_COLUMN));
        // Asked for last: the listeners that answer take the spinner away, so it has to be in
        // place before one of them can run.
        ranking->reqExpRankInfo();
    } else {
        if (comrankText) comrankText->setString(word(data::text::RANK_FRIENDS));
        if (scanDegreeTitle) scanDegreeTitle->setString(word(data::text::RANK_THIS_WEEK_COLUMN));
    }
}

void Ranking::removeSelf() {
    // Cleared before the requests are cancelled, so a listener called from here on finds the
    // screen closed and returns.
    open = false;
    ++opening;
    data::Ranking::getInstance()->cancelRequests();
    removeSpinner();
    if (registerPopup) {
        registerPopup->removeFromParent(false);
        registerPopup.reset();
    }
    // A second call restarts the 0.2 s wait instead of queuing a second removal.
    stopAllActions();
    runAction(platform::Sequence::create(platform::DelayTime::create(0.2f), platform::RemoveSelf::create(false)));
}

void Ranking::reqRankListInfoSeccess(const platform::VariantList &rows) {
    if (!open || !list) return;
    // A list replaces what an earlier one left, so two replies never stack their rows.
    list->removeAllItems();
    status->setVisible(false);
    // Clones go into the list and the models stay outside it, so removeAllItems() cannot take the
    // patterns away.
    if (headModel) list->pushBackCustomItem(headModel->cloneAs<platform::ui::Widget>());
    const std::string mine = data::Ranking::getInstance()->getUserRankInfo().asMap()["userUid"].asString();
    const platform::Color3B red = QuilUtils::hexToColor3B(highlight);
    for (const platform::Variant &value : rows) {
        if (!rowModel) break;
        const platform::VariantMap &row = value.asMap();
        auto item = rowModel->cloneAs<platform::ui::Widget>();
        if (!item) continue;
        // Without the test for an empty `mine`, a player with no uid yet would match a row whose
        // uid is empty and see it in red.
        const bool own = !mine.empty() && row.count("uid") && row.at("uid").asString() == mine;
        for (const char *name : {"r1", "n1", "s1"}) {
            auto *text = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(item.get(), name);
            if (!text) continue;
            // The first letter of the label picks the field: r1 shows "rank", n1 "name" and s1
            // "value". A field the row lacks is shown blank, not with the pattern's own text.
            const char *key = name[0] == 'r' ? "rank" : name[0] == 'n' ? "name" : "value";
            text->setString(row.count(key) ? row.at(key).asString() : "");
            if (own) text->setTextColor({red.r, red.g, red.b, 255});
        }
        list->pushBackCustomItem(item);
    }
    if (rows.empty()) showStatus(word(data::text::RANK_EMPTY));
    list->scrollToTop(0.1f, false);
    removeSpinner();
}

void Ranking::openRegister() {
    if (!open) return;
    // One popup at a time, but a confirmed one lingers until the next frame. If a refusal arrives
    // before that, the leaving popup must not block its successor.
    if (registerPopup && registerPopup->getParent() && !registerPopup->isLeaving()) return;
    registerPopup = RankRegister::create();
    // Weak, because the screen owns the popup and the popup holds these callbacks: a shared
    // pointer would close a circle and keep both alive.
    std::weak_ptr<Node> self = shared_from_this();
    const unsigned token = opening;
    // The reply may come after the player left the screen, or after a reset took it away: it is dropped then.
    auto alive = [self, token]() -> Ranking * {
        auto screen = std::static_pointer_cast<Ranking>(self.lock());
        // Being open is not enough. If the popup was made at opening 3, closing gives 4 and
        // showing the screen again gives 5; the screen is open, yet the reply with token 3 belongs
        // to the earlier visit.
        return screen && screen->open && screen->opening == token ? screen.get() : nullptr;
    };
    registerPopup->setRegisterCallback([alive](std::string body) {
        if (Ranking *screen = alive()) screen->reqRegCallback(body);
    });
    registerPopup->setRegisterFailCallback([alive] {
        if (Ranking *screen = alive()) screen->showFailure(data::text::RANK_NO_CONNECTION);
    });
    addChild(registerPopup, 60);
}

void Ranking::reqRegCallback(const std::string &body) {
    switch (codeOf(body)) {
    case 0:
        // The reply to a registration is not used as a list. A fresh request is sent, and its rows
        // arrive through reqRankListInfoSeccess().
        data::Ranking::getInstance()->reqExpRankInfo();
        return;
    case 110102:
    case 110103:
        // The name was refused: let the player choose another, and say why over the new popup (the tips move
        // with it, so the tip comes after).
        openRegister();
        Notice::getInstance()->postTips(
            word(codeOf(body) == 110102 ? data::text::RANK_NAME_TAKEN : data::text::RANK_NAME_INVALID), 0);
        return;
    case -1:
        showFailure(data::text::RANK_BAD_REPLY);
        return;
    default:
        showFailure(data::text::RANK_REFUSED);
        return;
    }
}

void Ranking::showFailure(int textId) {
    // Shared by the module's failure listener and the registration callbacks; a failure reported
    // after closing changes nothing.
    if (!open) return;
    removeSpinner();
    showStatus(word(textId));
}

void Ranking::showNoService() {
    if (!open) return;
    removeSpinner();
    showStatus(custom::formatText(word(data::text::RANK_NO_SERVICE), {data::Ranking::settingsFile()}));
}

void Ranking::showStatus(const std::string &text) {
    // The line exists only once init() has run to its end.
    if (!status) return;
    status->setString(text);
    status->setVisible(true);
}

void Ranking::removeSpinner() {
    if (!spinner) return;
    spinner->removeFromParent();
    // Reset as well as detached, since showBoard() makes a spinner only when this pointer is null;
    // a stale one would leave the next load without a spinner. Calling this twice does no harm.
    spinner.reset();
}
