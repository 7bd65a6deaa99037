// The expedition map: building the tiles from the player's copy of the stage, the touch (tap, pan, pinch),
// the step's animation and the header's counters.
#include "Classes/crusade/CrusadeMap.h"

#include "Classes/core/TextFormat.h"
#include "Classes/crusade/CrusadeMapEventManager.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/MapEdge.h"
#include "Classes/crusade/MapSummary.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/DoubleClickExit.h"
#include "Classes/shell/LossReport.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TouchEffect.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/base/Files.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TMXTiledMap.h"
#include "platform/ui/Text.h"

#include <cmath>

using screenkit::get;

namespace {

// Draws the expedition stage and turns touches into steps, with data::Crusade holding the real
// position and supplies. init builds the tiles, the party, the header, the touch listener and the
// managers in that order, and setGuidScene then decides whether a title or a lesson comes first. A
// tap becomes an angle, then a direction, then a move in the data, and last an animation; touch is
// off meanwhile. The current map, its fog layer and the leaving flag are shared through statics,
// so a new map takes them over from the old one.
constexpr int GO_HOME_ITEM = 110206;
constexpr int SCAN_COUNTER = 110202;
// Above the tile layers (fog included), under the party.
constexpr int EDGE_Z = 4;
constexpr float PI = 3.14159265358979f;

struct StageLook {
    int sid;
    const char *title; // the stage's title animation (kept with the map, not played)
    float minZoom;
    int even, odd; // background tiles, as offsets in the background tile set
};
// Each stage's ground is coloured after its name.
constexpr StageLook kStages[] = {
    {110101, "map_fqbj.csb", 0.5f, 0, 1},
    {110201, "map_ttyhmxx.csb", 0.5f, 8, 9},
    {110301, "map_hsbxxx.csb", 0.5f, 4, 5}, // emerald swamp: teal
    {110401, "map_crhs.csb", 0.25f, 6, 7},  // red tide: red
    {110501, "map_arsl.csb", 0.25f, 2, 3},
    {110601, "", 0.25f, 12, 13}, // ice: pale blue
    {110701, "", 0.25f, 16, 17},
    {110801, "", 0.25f, 20, 21}, // molten: orange
    {110901, "", 0.25f, 10, 11}, // deep blue: indigo
    {111001, "", 0.25f, 18, 19}, // void ruins: slate
    {111101, "", 0.25f, 14, 15}, // rotting forest: green
    {111201, "", 1.0f, 22, 23},
};

// A stage that is not in the table gets the look of the first entry. The reference points into the
// static table and stays valid.
const StageLook &lookOf(int sid) {
    for (const StageLook &s : kStages)
        if (s.sid == sid) return s;
    return kStages[0];
}

// Returns a reference so that callers can assign it. The pointer does not own the map: init sets
// it, and onExit and the destructor clear it.
CrusadeMap *&currentRef() {
    static CrusadeMap *map = nullptr;
    return map;
}

platform::ui::TMXLayer *&fogRef() {
    static platform::ui::TMXLayer *fog = nullptr;
    return fog;
}

// Set by leaveToManor() so that a second call does nothing, and cleared when the next map is
// built.
bool &leavingForManor() {
    static bool pending = false;
    return pending;
}

// The rule is an optional callback; while none is set, all four directions are open.
bool southOnly() { return tutorial::mapRules().southOnly && tutorial::mapRules().southOnly(); }

platform::Vec2 windowCentre() {
    const platform::Size s = platform::Director::getInstance()->getVisibleSize();
    return {s.width / 2, s.height / 2};
}

} // namespace

float CrusadeMap::minZoomOf(int sid) { return lookOf(sid).minZoom; }

// Takes degrees from -180 to 180, with 0 to the right and 90 up. Each direction covers 90 degrees:
// 30 is EAST, -90 is SOUTH and 170 is WEST. The exact diagonals (45, -45, 135, -135) give NONE.
// SOUTH is tested first because it stays open when anyDirection is false.
CrusadeMap::Direction CrusadeMap::directionOf(float a, bool anyDirection) {
    if (a > -135 && a < -45) return SOUTH;
    if (!anyDirection) return NONE;
    if (a > -45 && a < 45) return EAST;
    if (a > 45 && a < 135) return NORTH;
    // West lies across the jump from 180 to -180, so it needs two open ranges instead of one
    // closed one.
    if (a > 135 || a < -135) return WEST;
    return NONE;
}

float CrusadeMap::pinchScale(float startScale, float startSpread, float spread, float minZoom) {
    // 1400 points of extra spread add 3 to the scale: from 1.0, a spread growing from 200 to 340
    // gives 1.3 before clamping. The absolute values make it irrelevant which finger is on the
    // left.
    const float s = startScale + (std::abs(spread) - std::abs(startSpread)) * 3.0f / 1400.0f;
    return std::max(minZoom, std::min(MAX_ZOOM, s));
}

std::shared_ptr<CrusadeMap> CrusadeMap::create(int sid, bool) {
    auto map = std::make_shared<CrusadeMap>();
    map->init(sid);
    return map;
}

platform::ScenePtr CrusadeMap::createScene(int sid, bool flag) {
    auto scene = platform::Scene::create();
    auto map = create(sid, flag);
    scene->addChild(map, 0, "CrusadeMap");
    // Must follow create(): init has by then set `guide` and `sid`, which setGuidScene reads.
    map->setGuidScene(scene.get());
    return scene;
}

void CrusadeMap::leaveToManor() {
    if (leavingForManor()) return;
    leavingForManor() = true;
    if (CrusadeMap *map = current()) {
        map->setLeaving(true);
        map->setTouchEnabled(false);
    }
    Navigator::toManor(GoManorType::kEnterFromElsewhere);
}

CrusadeMap *CrusadeMap::current() { return currentRef(); }

void CrusadeMap::toggleFog(bool show) {
    if (fogRef()) fogRef()->setVisible(show);
}

CrusadeMap::~CrusadeMap() {
    clearEventPool();
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    // The next map may be built before this one is destroyed. Comparing first keeps the old map
    // from wiping the new one's entry; the fog layer below is handled the same way.
    if (currentRef() == this) currentRef() = nullptr;
    if (fogRef() == fogLayer) fogRef() = nullptr;
}

void CrusadeMap::onExit() {
    Layer::onExit();
    // Stops touches as soon as the map leaves the screen, even if something still holds the
    // object. The destructor does the same for a map that was never shown.
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    if (currentRef() == this) currentRef() = nullptr;
    platform::Director::getInstance()->purgeCachedData();
}

void CrusadeMap::init(int askedSid) {
    currentRef() = this;
    leavingForManor() = false;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    data::Crusade *crusade = data::Crusade::getInstance();
    const platform::VariantMap record = crusade->getUserCrusade().asMap();
    sid = get(record, "sid").asInt();
    const bool hasStage = sid != 0;
    // A stage already in the player's record wins over the one asked for; sid 0 in the record
    // means that no stage is under way.
    if (!hasStage) sid = askedSid;
    minZoom = minZoomOf(sid);
    const platform::VariantMap stage = data::Stage::getInstance()->getStageBySID(sid).asMap();
    width = get(stage, "width").asInt();
    height = get(stage, "height").asInt();
    const platform::VariantList cells = data::Stage::getInstance()->getStageMap(sid).asList();

    tiledMap = platform::ui::TMXTiledMap::create("map/map.tmx");
    if (tiledMap) {
        // The map file provides the layers and tile sets, while the size comes from the stage's
        // data and has to be set before the tiles are placed.
        tiledMap->setMapSize(width, height);
        tiledMap->setScale(1.0f);
        backLayer = tiledMap->getLayer("backLayer");
        buildLayer = tiledMap->getLayer("buildLayer");
        fogLayer = tiledMap->getLayer("fogLayer");
        flagLayer = tiledMap->getLayer("flagLayer");
        fogRef() = fogLayer;
        (void)platform::Files::readPlist("mapFidReinterpret.plist");
        buildTiles(cells);
        if (buildLayer) buildLayer->setAntiAliasTexParameters();
        // Anchor and position both start at the middle, but a pinch moves the anchor later, so
        // code that places the map has to read the current anchor.
        tiledMap->setAnchorPoint({0.5f, 0.5f});
        tiledMap->setPosition(window.width / 2, window.height / 2);
        tiledMap->addChild(map_edge::edgeFrame(tiledMap->getContentSize()), EDGE_Z, "mapEdge");
        addChild(map_edge::spaceBackdrop(window), -1, "space");
        addChild(tiledMap, 0, "tiledMap");
    }

    int px = get(record, "x").asInt(), py = get(record, "y").asInt();
    // With no stage in the record there is no saved position either, and the party starts on the
    // stage's portal.
    if (!hasStage) {
        const platform::VariantMap portal = data::Stage::getInstance()->getPortal(sid).asMap();
        px = get(portal, "x").asInt();
        py = get(portal, "y").asInt();
    }
    buildPlayer(px, py);
    // The header's buttons use popupManager, which is created further down. That works because
    // their handlers read it at the tap and not here.
    buildHeader();
    eventManager = CrusadeMapEventManager::createWithTarget(this);
    addChild(eventManager);
    buildTouch();

    Notice *notice = Notice::getInstance();
    addChild(notice->getTips(), 49, "tips");
    popupManager = CrusadeMapPopupManager::create(this);
    addChild(popupManager, CrusadeMapPopupManager::POPUP_Z_ORDER, "popupManager");
    addChild(DoubleClickExit::create());
    addChild(TouchEffect::create(), 155);

    // This glides for half a second and does not jump, since movePointToCenter runs an action.
    if (player) movePointToCenter(player->getPosition());

    guide = &tutorial::attach(this, tutorial::CRUSADE_MAP, {}, 10000);
    guide->setSpot(tutorial::Spot::Player, player.get());
    // The middle cell, with its row turned round as in buildTiles: a stage 21 wide and 20 high
    // gives column 10, row 9.
    if (buildLayer)
        guide->setSpot(tutorial::Spot::City, buildLayer->getTileAt({static_cast<float>(width / 2),
                                                                    static_cast<float>(height - 1 - height / 2)}));
    guide->setSpot(tutorial::Spot::BreadText, header ? screenkit::widget(header.get(), "breadnum") : nullptr);
    guide->setMapTouchListener(listener.get());
    if (homeBtn)
        guide->setControl(tutorial::Control::Home, std::static_pointer_cast<platform::ui::Widget>(homeBtn->self()));
    if (packageBtn)
        guide->setControl(tutorial::Control::Package,
                          std::static_pointer_cast<platform::ui::Widget>(packageBtn->self()));
    // The lead between lessons steps the party here, when it may step.
    guide->setMapView({[this] { return current() == this ? getPlayer() : nullptr; },
                       [this] {
                           // A popup of the map (a field's question, a shelter, ...) answers first.
                           return isTouchEnabled() && !(popupManager && !popupManager->getChildren().empty());
                       },
                       [this](int x, int y) { return cellCentre(x, y); }});

    data::Task::getInstance()->stageEnterCheck(sid);
}

void CrusadeMap::buildTiles(const platform::VariantList &cells) {
    const StageLook &look = lookOf(sid);
    // Every fog tile and every field tile sits the same few points off its cell: the layers move instead.
    if (fogLayer) fogLayer->setPosition(-58, -58);
    if (buildLayer) buildLayer->setPosition(2, 2);
    for (const platform::Variant &rowV : cells) {
        for (const platform::Variant &cellV : rowV.asList()) {
            const platform::VariantMap &cell = cellV.asMap();
            const int x = get(cell, "x").asInt(), y = get(cell, "y").asInt();
            // Cell y counts up from the bottom and tile rows count down from the top. With a
            // height of 20, y 0 is row 19 and y 19 is row 0. Every tile call in this class needs
            // this conversion, while cellCentre() uses y as it is.
            const platform::Vec2 at{static_cast<float>(x), static_cast<float>(height - 1 - y)};
            // Even and odd sums of x and y alternate like a chessboard, so neighbouring cells get
            // the two different ground tiles of the stage.
            if (backLayer)
                backLayer->setTileGID(
                    static_cast<std::uint32_t>(backLayer->firstGid() + ((x + y) % 2 == 0 ? look.even : look.odd)), at);
            const int fid = get(cell, "fid").asInt();
            if (fid != 0 && buildLayer) {
                const platform::VariantMap field = get(cell, "field").asMap();
                const int img = get(field, "img").asInt();
                // Pictures come in pairs, an odd number and the even one after it, that share a
                // tile: 7 and 8 both become 7, then (7 + 1) / 2 = 4, the fourth tile of the set.
                // The even one of a pair also gets a flag below.
                int o = img % 2 != 0 ? img : img - 1;
                // A visited field of this type is drawn with the tile of picture 5, the third of
                // the set, whatever its own picture is.
                if (get(field, "type").asInt() == 110102 && get(cell, "visit").asInt() == 1) o = 5;
                buildLayer->setTileGID(static_cast<std::uint32_t>((o + 1) / 2 + buildLayer->firstGid() - 1), at);
                const bool swamp = sid == 110301, rot = sid == 111101;
                // The colour is set on the tile's node, so the tile has to be placed first. These
                // two stages tint just the two listed fields.
                if ((swamp || rot) && (fid == 110201 || fid == 110202))
                    if (platform::Node *tile = buildLayer->getTileAt(at))
                        tile->setColor(QuilUtils::hexToColor3B(swamp ? "#43b138" : "#232323"));
                if (img % 2 == 0 && flagLayer) flagLayer->setTileGID(FLAG_TILE, at);
            }
            if (get(cell, "fog").asInt() == 1 && fogLayer)
                fogLayer->setTileGID(static_cast<std::uint32_t>(fogLayer->firstGid()), at);
        }
    }
}

// Gives a point inside the tiled map, not on the screen, which suits the party because it is a
// child of that map. With tiles of 116, cell (2, 3) has its centre at (290, 406).
platform::Vec2 CrusadeMap::cellCentre(int x, int y) const {
    const platform::Size t = tiledMap ? tiledMap->getTileSize() : platform::Size{116, 116};
    return {static_cast<float>(x) * t.width + t.width / 2, static_cast<float>(y) * t.height + t.height / 2};
}

void CrusadeMap::buildPlayer(int x, int y) {
    player = platform::ui::Sprite::create("player.png");
    // An empty node takes the place of a picture that did not load, so that `player` is set for
    // the code that moves it.
    if (!player) player = platform::Node::create();
    player->setName("player");
    player->setAnchorPoint({0.5f, 0.5f});
    const platform::Size s = player->getContentSize();
    auto flash = platform::ui::Sprite::create("shanguang.png");
    if (flash) {
        flash->setAnchorPoint({0.5f, 0.5f});
        flash->setPosition(s.width / 2, s.height / 2);
        flash->runAction(platform::RepeatForever::create(
            platform::Sequence::create(platform::FadeIn::create(0.5f), platform::FadeOut::create(0.5f))));
        player->addChild(flash);
    }
    auto wowSprite = platform::ui::Sprite::create("WOW.png");
    if (wowSprite) {
        wowSprite->setAnchorPoint({0.5f, 0.5f});
        wowSprite->setPosition(s.width / 2, s.height);
        wowSprite->setVisible(false);
        player->addChild(wowSprite, 2, "wow");
        // A plain pointer, like `arrow`, `halo` and `partyCell`: the nodes are kept alive by their
        // parents under `player`. Each stays null when its picture is missing, so users check it
        // first.
        wow = wowSprite.get();
    }
    auto haloSprite = platform::ui::Sprite::create("dituyuandian.png");
    if (haloSprite) {
        haloSprite->setAnchorPoint({0.5f, 0.5f});
        haloSprite->setPosition(s.width / 2, s.height / 2);
        haloSprite->setVisible(false);
        auto arrowSprite = platform::ui::Sprite::create("ditujiantou.png");
        if (arrowSprite) {
            // The anchor lies beyond the arrow's own edge, so a rotation in stepTo() swings it
            // around the centre of the halo and does not spin it on the spot.
            arrowSprite->setAnchorPoint({0.5f, 1.2f});
            const platform::Size h = haloSprite->getContentSize();
            arrowSprite->setPosition(h.width / 2, h.height / 2);
            haloSprite->addChild(arrowSprite, 0, "arrow");
            arrow = arrowSprite.get();
        }
        // Drawn behind the party, and hidden until a step shows it.
        player->addChild(haloSprite, -1, "halo");
        halo = haloSprite.get();
    }
    // Not drawn: it tells a dump of the screen which cell the party stands on.
    auto cellMark = platform::ui::Text::create("", "", 20);
    cellMark->setOpacity(0);
    player->addChild(cellMark, 0, "partyCell");
    partyCell = cellMark.get();
    player->setPosition(cellCentre(x, y));
    if (tiledMap) tiledMap->addChild(player, 5);
    markPartyCell();
}

void CrusadeMap::markPartyCell() {
    if (!partyCell) return;
    data::Crusade *crusade = data::Crusade::getInstance();
    // Reads the position from the data, so after a move it names the new cell while the sprite is
    // still on its way. The text looks like "3,7".
    partyCell->setString(std::to_string(crusade->getX()) + "," + std::to_string(crusade->getY()));
}

void CrusadeMap::buildHeader() {
    header = screenkit::loadWindowLayout("mapTitle.csb");
    if (!header) return;
    addChild(header, 20, "mapTitle");
    // Lets touches on the header's background pass through to the map's listener.
    if (auto *panel = screenkit::widget(header.get(), "Panel_1")) panel->setSwallowTouches(false);
    data::Crusade *crusade = data::Crusade::getInstance();
    screenkit::setText(header.get(), "mapname",
                       get(data::Stage::getInstance()->getStageBySID(sid).asMap(), "name").asString());
    screenkit::setText(
        header.get(), "scandegree",
        custom::formatText(
            data::Lang::getInstance()->getWord(data::text::EXPLORED),
            {static_cast<std::int64_t>(data::Achievement::getInstance()->getCounterAmountByCid(SCAN_COUNTER))}));
    screenkit::setText(header.get(), "gohomenum",
                       std::to_string(data::Item::getInstance()->getUserItemAmountByIID(GO_HOME_ITEM)));
    // Remembers what is on display; onPackageChange() compares with these two values to redraw and
    // pulse a number when it has changed.
    shownFood = crusade->getPackageCurrent(data::Crusade::FOOD_IID);
    shownSpace = crusade->getPackageSpace();
    screenkit::setText(header.get(), "breadnum", std::to_string(shownFood));
    // Five rations or fewer are shown in red, the same limit as in onPackageChange().
    if (auto *bread = dynamic_cast<platform::ui::TextBase *>(screenkit::widget(header.get(), "breadnum")))
        bread->setTextColor(shownFood <= 5 ? platform::Color4B{255, 0, 0, 255} : platform::Color4B{193, 193, 202, 255});
    screenkit::setText(header.get(), "packageCapacity",
                       std::to_string(shownSpace) + "/" + std::to_string(crusade->getPackageTotal()));
    packageBtn = screenkit::widget(header.get(), "packageBtnArea");
    homeBtn = screenkit::widget(header.get(), "gohomeBtnArea");
    screenkit::onRelease(packageBtn, [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        popupManager->showPackage();
    });
    screenkit::onRelease(homeBtn, [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        popupManager->showGoHome();
    });
}

void CrusadeMap::buildTouch() {
    listener = platform::MultiTouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<platform::Touch> &t) { touchesBegan(t); };
    listener->onTouchesMoved = [this](const std::vector<platform::Touch> &t) { touchesMoved(t); };
    listener->onTouchesEnded = [this](const std::vector<platform::Touch> &t) { touchesEnded(t); };
    // A cancelled touch goes to IDLE without passing through touchesEnded, so it does not cause a
    // step.
    listener->onTouchesCancelled = [this](const std::vector<platform::Touch> &) { touchState = IDLE; };
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

void CrusadeMap::setTouchEnabled(bool enable) {
    // Once `leaving` is set, no later request turns touch on again, including the delayed ones
    // that a step or setTouchEnabelInDelay() has already scheduled.
    if (listener) listener->enabled = enable && !leaving;
}

bool CrusadeMap::isTouchEnabled() const { return listener && listener->enabled; }

void CrusadeMap::setTouchEnabelInDelay(bool enable) {
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f),
                                         platform::CallFunc::create([this, enable] { setTouchEnabled(enable); })));
}

void CrusadeMap::setHeaderButtons(bool enable) {
    // The two buttons are widgets that take touches on their own, so switching off the map's
    // listener does not stop them. Lessons and the stage title therefore switch both.
    if (packageBtn) packageBtn->setTouchEnabled(enable);
    if (homeBtn) homeBtn->setTouchEnabled(enable);
}

void CrusadeMap::touchesBegan(const std::vector<platform::Touch> &) {
    // "MapTitle" is the stage title that setGuidScene() puts up on a first visit, and touches are
    // ignored while it is there. The header is named "mapTitle", with a small m, and does not
    // count.
    if (getChildByName("MapTitle")) return;
    // A further finger that lands during a pan sets TAP again, and this lets the next two-finger
    // move begin a pinch.
    touchState = TAP;
}

void CrusadeMap::touchesMoved(const std::vector<platform::Touch> &touches) {
    if (getChildByName("MapTitle") || !tiledMap || touches.empty()) return;
    if (touches.size() >= 2) {
        const platform::Vec2 a = touches[0].getLocation(), b = touches[1].getLocation();
        // The starting scale and spread are recorded once per pinch. Later moves are measured
        // against them and not against the previous move, so small errors do not add up.
        if (touchState == TAP) {
            touchState = PINCH;
            pinchStartScale = tiledMap->getScale();
            // Only the horizontal distance between the fingers counts.
            pinchStartSpread = a.x - b.x;
            // Zoom about the fingers' midpoint: the anchor moves there while the map stays where it is.
            const platform::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const platform::Vec2 local = tiledMap->convertToNodeSpace(mid);
            const platform::Size size = tiledMap->getContentSize();
            if (size.width > 0 && size.height > 0) {
                tiledMap->setAnchorPoint({local.x / size.width, local.y / size.height});
                tiledMap->setPosition(convertToNodeSpace(mid));
            }
        }
        if (touchState == PINCH) tiledMap->setScale(pinchScale(pinchStartScale, pinchStartSpread, a.x - b.x, minZoom));
        return;
    }
    // After a pinch the state stays PINCH, so a finger left on the screen neither pans the map nor
    // steps when it lifts.
    if (touchState != TAP && touchState != PAN) return;
    const platform::Vec2 d = touches[0].getDelta();
    // A trembling finger still counts as a tap: the move has to exceed PAN_STEP on one axis within
    // a single event. Once panning has begun, every small move is followed.
    if (touchState == TAP && std::abs(d.x) <= PAN_STEP && std::abs(d.y) <= PAN_STEP) return;
    touchState = PAN;
    tiledMap->setPosition(tiledMap->getPosition() + d);
    clampMap();
}

void CrusadeMap::clampMap() {
    const platform::Vec2 c = windowCentre();
    const platform::Size size = tiledMap->getContentSize();
    const float w = size.width * tiledMap->getScaleX(), h = size.height * tiledMap->getScaleY();
    const platform::Vec2 a = tiledMap->getAnchorPoint();
    platform::Vec2 p = tiledMap->getPosition();
    // Keeps the window's centre over the map, so it cannot be dragged out of sight. With the
    // centre at 360, a scaled width of 1000 and the anchor at 0.5, x stays between -140 and 860.
    // The anchor is included because a pinch may have moved it.
    p.x = std::max(c.x - w * (1 - a.x), std::min(c.x + w * a.x, p.x));
    p.y = std::max(c.y - h * (1 - a.y), std::min(c.y + h * a.y, p.y));
    tiledMap->setPosition(p);
}

void CrusadeMap::touchesEnded(const std::vector<platform::Touch> &touches) {
    if (getChildByName("MapTitle")) return;
    // The end of a pan or a pinch is not a step; just a touch that stayed a tap goes on.
    if (touchState != TAP || touches.empty()) {
        touchState = IDLE;
        return;
    }
    tapAt(touches[0].getLocation());
    touchState = IDLE;
}

void CrusadeMap::tapAt(platform::Vec2 world) {
    if (!tiledMap || !player) return;
    // Off before anything else, so that a second tap cannot start another step during the
    // animation. stepTo() schedules the moment when it comes back.
    setTouchEnabled(false);
    const platform::Vec2 from = player->getPosition();
    // Both points are now in the map's own coordinates, so the current zoom and pan do not change
    // the angle.
    const platform::Vec2 to = tiledMap->convertToNodeSpace(world);
    // A tap 100 to the right of the party and 20 above it gives about 11 degrees, which is EAST.
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / PI;
    const Direction direction = directionOf(degrees, !southOnly());
    SoundManager::getInstance()->playEffect(stepSoundToggle ? data::sound::STEP_OTHER : data::sound::STEP);
    stepSoundToggle = !stepSoundToggle;
    if (direction == NONE) {
        // No step: the map answers the next tap at once instead of waiting for someone to turn it back on.
        setTouchEnabled(true);
        // Tells the lesson that a tap was turned down because it was not to the south.
        if (southOnly() && tutorial::mapRules().refusedTap) tutorial::mapRules().refusedTap();
        return;
    }
    stepTo(direction);
}

// The data moves first and the picture follows: the move call returns the cell to walk to, and
// everything after it is animation. `player` must be set; tapAt() checks that.
void CrusadeMap::stepTo(Direction direction) {
    data::Crusade *crusade = data::Crusade::getInstance();
    const data::ExpeditionLessons lessons = data::Guid::getInstance()->expeditionLessons();
    data::CrusadePoint p;
    switch (direction) {
    case EAST:
        if (arrow) arrow->setRotation(90);
        p = crusade->moveEast(lessons);
        break;
    case NORTH:
        if (arrow) arrow->setRotation(0);
        p = crusade->moveNorth(lessons);
        break;
    case WEST:
        if (arrow) arrow->setRotation(-90);
        p = crusade->moveWest(lessons);
        break;
    // SOUTH arrives here too; tapAt() has already turned NONE away.
    default:
        if (arrow) arrow->setRotation(180);
        p = crusade->moveSouth(lessons);
        break;
    }
    markPartyCell();
    const platform::Vec2 target = cellCentre(static_cast<int>(p.x), static_cast<int>(p.y));
    const platform::Vec2 seen = player->getWorldPosition();
    const platform::Vec2 c = windowCentre();
    // Measured on the screen, after pan and zoom: a party 60 across and 90 up from the centre is
    // 108 away and counts as far.
    const bool far = std::hypot(seen.x - c.x, seen.y - c.y) > 100.0f;
    // While only south is allowed, touch stays off after the step, and it is left to the lesson to
    // turn it on.
    auto reenable = [this] {
        if (!southOnly()) setTouchEnabled(true);
    };
    auto showHalo = [this] {
        if (!halo) return;
        // A quick next step may find the halo still fading, so the old fade is stopped before the
        // halo is shown in full again.
        halo->stopAllActions();
        halo->setVisible(true);
        halo->setOpacity(255);
        halo->setScale(1.0f);
        halo->runAction(platform::FadeOut::create(0.5f));
    };
    auto tellTutorial = [] { data::Guid::getInstance()->updateGuidInfo(data::lesson_step::DONE); };
    if (far) {
        // The party is off centre, so the map first glides to the cell it is leaving; the sprite
        // has not moved yet. The walk begins at 0.6 seconds and ends at 1.1, when the lesson is
        // told and touch returns.
        movePointToCenter(player->getPosition());
        runAction(platform::Sequence::create(platform::DelayTime::create(0.6f),
                                             platform::CallFunc::create([this, target, showHalo] {
                                                 movePointToCenter(target);
                                                 showHalo();
                                                 player->runAction(platform::MoveTo::create(0.5f, target));
                                             }),
                                             platform::DelayTime::create(0.5f), platform::CallFunc::create(reenable)));
        runAction(
            platform::Sequence::create(platform::DelayTime::create(1.1f), platform::CallFunc::create(tellTutorial)));
    } else {
        // Map and party move together for half a second, which keeps the walking party in view.
        // The lesson is told at 0.5 seconds and touch returns at 0.6.
        movePointToCenter(target);
        showHalo();
        player->runAction(platform::Sequence::create(platform::MoveTo::create(0.5f, target),
                                                     platform::DelayTime::create(0.1f),
                                                     platform::CallFunc::create(reenable)));
        runAction(
            platform::Sequence::create(platform::DelayTime::create(0.5f), platform::CallFunc::create(tellTutorial)));
    }
}

void CrusadeMap::movePointToCenter(platform::Vec2 point) {
    if (!tiledMap) return;
    const platform::Size size = tiledMap->getContentSize();
    const platform::Vec2 a = tiledMap->getAnchorPoint();
    const float s = tiledMap->getScale();
    const platform::Vec2 c = convertToNodeSpace(windowCentre());
    // The map's position is where its anchor sits, so the point's distance from the anchor is
    // scaled and taken off the centre. With a width of 1000, the anchor at 0.5, scale 2 and the
    // centre at 360, point 600 gives 360 - 100 * 2 = 160.
    const platform::Vec2 target{c.x - (point.x - a.x * size.width) * s, c.y - (point.y - a.y * size.height) * s};
    constexpr int CENTRE_TAG = 21;
    // Two glides at once would both set the position. The tag lets a new one replace the old
    // without stopping other actions of the map.
    tiledMap->stopActionByTag(CENTRE_TAG);
    auto move = platform::MoveTo::create(0.5f, target);
    move->setTag(CENTRE_TAG);
    tiledMap->runAction(move);
}

void CrusadeMap::playWow() {
    if (!wow) return;
    // A repeated call starts again from double size instead of running two scalings against each
    // other.
    wow->stopAllActions();
    wow->setVisible(true);
    wow->setScale(2.0f);
    wow->runAction(platform::ScaleTo::create(0.4f, 1.0f));
}

void CrusadeMap::playerAce(const platform::VariantMap &event) {
    // Just starvation ends the expedition from here; for any other cause nothing is done.
    if (get(event, "cause").asInt() != data::Crusade::CAUSE_STARVED) return;
    // The report is posted before the change of screen begins.
    loss_report::post(event);
    leaveToManor();
}

void CrusadeMap::moveNothingHappen() {
    data::Guid *guid = data::Guid::getInstance();
    if (guid->isCanShowHomeGuid()) guid->showHomeGuid();
}

void CrusadeMap::onPackageChange() {
    if (!header) return;
    data::Crusade *crusade = data::Crusade::getInstance();
    auto pulse = [](platform::Node *n, float to) {
        if (!n) return;
        // Stopping the old pulse and going back to scale 1 keeps quick changes in a row from
        // leaving the number at a size in between.
        n->stopAllActions();
        n->setScale(1.0f);
        n->runAction(
            platform::Sequence::create(platform::ScaleTo::create(0.1f, to), platform::ScaleTo::create(0.1f, 1.0f)));
    };
    const int space = crusade->getPackageSpace();
    if (space != shownSpace) {
        shownSpace = space;
        screenkit::setText(header.get(), "packageCapacity",
                           std::to_string(space) + "/" + std::to_string(crusade->getPackageTotal()));
        pulse(screenkit::widget(header.get(), "packageCapacity"), 1.3f);
    }
    const int food = crusade->getPackageCurrent(data::Crusade::FOOD_IID);
    if (food != shownFood) {
        shownFood = food;
        auto *bread = dynamic_cast<platform::ui::TextBase *>(screenkit::widget(header.get(), "breadnum"));
        if (bread) {
            bread->setString(std::to_string(food));
            // Low rations get a stronger pulse as well as the red colour: 6 pulses to 1.3, 5 to
            // 1.6.
            if (food > 5) {
                bread->setTextColor({0xC1, 0xC1, 0xCA, 255});
                pulse(bread, 1.3f);
            } else {
                bread->setTextColor({255, 0, 0, 255});
                pulse(bread, 1.6f);
            }
        }
    }
}

void CrusadeMap::onItemChange(const platform::VariantMap &change) {
    // Takes the new total from the event itself; changes to other items leave the header alone.
    if (get(change, "iid").asInt() == GO_HOME_ITEM && header)
        screenkit::setText(header.get(), "gohomenum", std::to_string(get(change, "total").asInt()));
}

void CrusadeMap::onFogClear(const platform::VariantList &cells) {
    if (!fogLayer) return;
    for (const platform::Variant &c : cells) {
        const int x = get(c.asMap(), "x").asInt(), y = get(c.asMap(), "y").asInt();
        // A cleared cell gets another tile of the fog set instead of losing its tile. The row is
        // turned round as in buildTiles().
        fogLayer->setTileGID(static_cast<std::uint32_t>(fogLayer->firstGid() + FOG_CLEAR_OFFSET),
                             {static_cast<float>(x), static_cast<float>(height - 1 - y)});
    }
}

void CrusadeMap::onShelterDone(int x, int y) {
    if (!buildLayer) return;
    // Swaps the picture at once, so the shelter looks used without the map being built again.
    buildLayer->setTileGID(static_cast<std::uint32_t>(buildLayer->firstGid() + SHELTER_DONE_OFFSET),
                           {static_cast<float>(x), static_cast<float>(height - 1 - y)});
}

void CrusadeMap::CrusadeRecover() {
    data::Crusade *crusade = data::Crusade::getInstance();
    // Captures just the data pointer, by value, so it can still run as a callback after this
    // function has returned.
    auto replay = [crusade] {
        const platform::VariantMap cell = crusade->getCoord(crusade->getX(), crusade->getY()).asMap();
        // The party stands on the portal right after it set out: playing that cell out again would take it home.
        if (get(get(cell, "field").asMap(), "type").asInt() == CrusadeMapPopupManager::HOME_PORTAL) {
            crusade->scan(crusade->getX(), crusade->getY());
            return;
        }
        crusade->moveOrigin(data::Guid::getInstance()->expeditionLessons());
    };
    // Spoils still on the ground when the game stopped come first; the cell plays out once they are closed.
    if (!crusade->getDrops().asList().empty() && popupManager)
        popupManager->showShelter(replay);
    else
        replay();
}

void CrusadeMap::setGuidScene(platform::Scene *scene) {
    if (guide) guide->setSpot(tutorial::Spot::MapScene, scene);
    const bool lessons = static_cast<bool>(tutorial::mapRules().showLesson);
    // On a first visit the stage title comes before everything else. Touch and the header buttons
    // stay off until it has played and afterLesson() has run.
    if (data::Stage::getInstance()->isUserStageFirstEnter(sid)) {
        setTouchEnabled(false);
        setHeaderButtons(false);
        const platform::VariantMap stage = data::Stage::getInstance()->getStageBySID(sid).asMap();
        auto summary = MapSummary::create(get(stage, "name").asString(), get(stage, "summary").asString());
        const float wait = summary->getPlayTime();
        addChild(summary, 154, "MapTitle");
        runAction(platform::Sequence::create(platform::DelayTime::create(wait), platform::CallFunc::create([this] {
                                                 // Must go before the lesson starts, because the
                                                 // touch handlers ignore everything while a child of
                                                 // this name exists.
                                                 removeChildByName("MapTitle");
                                                 // Without a lesson callback the condition is false,
                                                 // and afterLesson() gives the controls back straight
                                                 // away.
                                                 afterLesson(tutorial::mapRules().showLesson &&
                                                             tutorial::mapRules().showLesson(this, 0));
                                             })));
        return;
    }
    if (!lessons) return;
    data::Guid *guid = data::Guid::getInstance();
    // -1 stands for no lesson due, since 0 is itself a lesson. The shelter lesson is asked about
    // first and wins when both could be shown.
    int gid = -1;
    if (guid->isCanShowShelterGuid())
        gid = data::lesson::SHELTER;
    else if (guid->isCanShowMapGuid())
        gid = 0;
    if (gid < 0) {
        // Back from a fight with the rations nearly gone: the way home is shown before the next step.
        if (guid->isCanShowHomeGuid()) guid->showHomeGuid();
        return;
    }
    // The controls go off before the lesson is asked to start; if it declines, the call below
    // turns them on again.
    setTouchEnabled(false);
    setHeaderButtons(false);
    afterLesson(tutorial::mapRules().showLesson(this, gid));
}

void CrusadeMap::showShelterLesson() {
    // The same steps as at the end of setGuidScene(), for a shelter lesson that falls due while
    // the map is already open.
    if (!tutorial::mapRules().showLesson || !data::Guid::getInstance()->isCanShowShelterGuid()) return;
    setTouchEnabled(false);
    setHeaderButtons(false);
    afterLesson(tutorial::mapRules().showLesson(this, data::lesson::SHELTER));
}

void CrusadeMap::afterLesson(bool took) {
    // A lesson that took over keeps the controls off and has to turn them on itself when it ends.
    if (took) return;
    setTouchEnabled(true);
    setHeaderButtons(true);
}
