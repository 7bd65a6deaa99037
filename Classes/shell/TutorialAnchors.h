// What a screen tells the tutorial, and nothing more: its touchable widgets under a lesson's button ids (its
// anchors), the few special nodes a lesson points at, and answers to what the tutorial asks of it (is the map
// ready for a step, which manor panel is in front). The tutorial itself sits above every screen and installs
// its layer maker here at start-up; until it does, a screen's anchors go nowhere.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class TouchListener;
class MultiTouchListener;
} // namespace platform

namespace tutorial {

// The screens that carry lessons: the step table's screen codes.
enum Screen {
    MANOR_MAIN = 0,
    BUILD = 1,
    COLLECTION = 2,
    WAREHOUSE = 3,
    HERO = 4,
    HERO_RECRUIT = 5,
    VENTURE = 6,
    CRUSADE_MAP = 7,
    BATTLE = 8,
    SETTLEMENT = 9,
    ENTER_CHOICE = 10,
    BATTLE_CHOICE = 11,
    SUDDEN = 12,
};

// Anchor ids of the battle's own controls (a skill button is anchored under its hero index 1, 2, ...).
constexpr int BREAD_BUTTON = 100001;
constexpr int AUTO_BATTLE = 100002;
// The sudden event popup's two answers.
constexpr int SUDDEN_CONFIRM = 1;
constexpr int SUDDEN_CANCEL = 2;

// The nodes a lesson points at or speaks of that are no button.
enum class Spot {
    Player,        // the party on the map
    City,          // the map's home portal
    BreadText,     // the rations' count
    MapScene,      // the scene the map's tips are laid over
    WarehouseBack, // the warehouse's goods, beside which a touch closes it
    Monster,
    Hero,
};

// Widgets of the map's header a lesson switches off while it speaks.
enum class Control { Home, Package };

// A battle's skill button: its hero index, what the finger points at, and how the button is held or let go.
struct SkillAnchor {
    int index = 0;
    platform::NodePtr button;
    platform::Node *target = nullptr;
    std::function<void(bool respond)> setResponse;
};

// What the map answers the tutorial's lead.
struct MapView {
    // The party's marker as the map has it now (it is made anew when the map is restored).
    std::function<platform::Node *()> party;
    // The party can step now: the map takes touches and none of its popups is open.
    std::function<bool()> awaitsStep;
    // The centre of a cell in the map's own coordinates.
    std::function<platform::Vec2(int x, int y)> cellCentre;
};

// The tutorial layer on one screen, as the screen sees it.
class Anchors {
  public:
    virtual ~Anchors() = default;

    virtual void anchor(int id, const platform::ui::WidgetPtr &widget) = 0;
    virtual void unanchor(int id) = 0;
    virtual void clearAnchors() = 0;
    virtual void setSpot(Spot spot, platform::Node *node) = 0;
    virtual void setControl(Control control, const platform::ui::WidgetPtr &widget) = 0;
    virtual void setSkills(std::vector<SkillAnchor> skills) = 0;
    // The screen's own touch the lessons hold while they speak.
    virtual void setTouchListener(platform::TouchListener *listener) = 0;
    virtual void setMapTouchListener(platform::MultiTouchListener *listener) = 0;
    // The warehouse row the sale lesson points at (-1: none).
    virtual void setSaleRow(int id) = 0;
    virtual void setMapView(MapView view) = 0;

    // A lesson's finger is up on this screen.
    virtual bool isPointing() const = 0;
    // The lesson's finger on anchor `id` again (a restart resumes a lesson there).
    virtual void pointAt(int id) = 0;
};

// The rules the tutorial sets over the map's walk. Until the tutorial installs them the party walks in every
// direction and the map never waits for a lesson.
struct MapRules {
    // True while the walking lesson runs: only taps to the south step, and the lesson gives the touch back.
    std::function<bool()> southOnly;
    // Called where the map would start its lesson (first arrival, shelter, map lessons); true when a lesson
    // took the map's touch (the tutorial then gives it back itself).
    std::function<bool(platform::Node *map, int gid)> showLesson;
    // A tap the walking lesson does not take (not to the south): the lesson says what to do.
    std::function<void()> refusedTap;
};
void setMapRules(MapRules rules);
const MapRules &mapRules();

// Which manor panel is in front, as a Screen code; answered by the manor.
constexpr int NO_MANOR = -1;
constexpr int PANEL_WITHOUT_LESSONS = -2;
void setManorFront(std::function<int()> front);
int manorFront();

// The tutorial's layer maker: a layer for a screen code that is also that screen's Anchors.
using LayerMaker = std::function<std::shared_ptr<Anchors>(int screen)>;
void setLayerMaker(LayerMaker maker);

// The one call by which a screen hands its anchors to the tutorial: adds the tutorial's layer for `screen` on
// top of `host` (named "guide", at `z`) with `buttons` anchored under their ids. Without a tutorial the anchors
// go nowhere.
Anchors &attach(platform::Node *host, int screen,
                std::initializer_list<std::pair<int, platform::ui::WidgetPtr>> buttons, int z = 60);
// The anchors `host` attached (null when none were).
Anchors *anchorsOf(platform::Node *host);

} // namespace tutorial
