// The tutorial layer that every lesson-bearing screen adds on top of itself through the screens' anchors
// (shell/TutorialAnchors.h): it keeps the screen's widgets under their button ids and the few special nodes a
// lesson points at, and follows the tutorial's progress: it points a finger at one registered button while the
// others are disabled, shows a tip, or gives every button back.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widget.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
struct Touch;
class TouchListener;
class MultiTouchListener;
} // namespace platform

class Finger;
class GuideTips;
class Finger_Tips;

class Guide : public platform::ui::Layout, public custom::Event, public LayerBase, public tutorial::Anchors {
  public:
    static std::shared_ptr<Guide> create(int code);
    ~Guide() override;

    int getScreenCode() const { return code; }

    // tutorial::Anchors
    void anchor(int id, const platform::ui::WidgetPtr &widget) override;
    void unanchor(int id) override;
    void clearAnchors() override;
    void setSpot(tutorial::Spot spot, platform::Node *node) override;
    void setControl(tutorial::Control control, const platform::ui::WidgetPtr &widget) override;
    void setSkills(std::vector<tutorial::SkillAnchor> skills) override { skillButtons = std::move(skills); }
    void setTouchListener(platform::TouchListener *listener) override { touchListener = listener; }
    void setMapTouchListener(platform::MultiTouchListener *listener) override { mapTouchListener = listener; }
    void setSaleRow(int id) override { cangkuCanSaleIndex = id; }
    void setMapView(tutorial::MapView view) override { mapView = std::move(view); }
    bool isPointing() const override { return finger != nullptr; }
    void pointAt(int id) override { addFinger(id, 0); }

    platform::ui::Widget *getButton(int id) const;
    // The ids registered so far, in registration order.
    std::vector<int> getButtonIds() const;

    void setButtonEnable(bool enable);
    void setButtonEnableByBtnId(int id);

    // The pointers. A finger request for an id the screen has not registered points at nothing and leaves the
    // buttons as they are (a screen that lost a widget must not end up with every button off).
    void addFinger(int id, int direction);
    void addFinger();
    void removeFinger();
    void addBattleFinger(int id, int direction);
    void removeBattleFinger();
    void setBattleBtnEnable(bool enable);
    void addGuideTips(int textId);
    void removeGuideTips();
    void addHomeGuid();

    // Between lessons the finger leads to what starts the next one; the button id it leads to (0: none). A
    // lead only points: every button stays as it was and no tap is refused.
    int getLeadId() const { return leadId; }
    // Where the lead belongs now on this screen (0: nowhere); checked twice a second.
    int wantedLead() const;
    // The map's lead (not a button of the registry): a step of the party (toward the way home at the end).
    static constexpr int MAP_STEP = -1;
    static constexpr int WAREHOUSE_CLOSE = -3;
    static constexpr int SALE_POPUP = -4;
    void refreshLead();

    // The pointers now shown (null when none).
    Finger *getFinger() const { return finger.get(); }
    GuideTips *getGuideTips() const { return tips.get(); }
    Finger_Tips *getHomeHint() const;

    // On "updateGuid": the step table's action for this screen.
    void fingerCheck(int guidId, int step);

    // Every (screen code, button id) any tutorial layer has registered in this run, and every finger request
    // whose id was not registered on its screen: what the tests check the step table against.
    static const std::map<int, std::vector<int>> &registeredEver();
    static const std::vector<std::pair<int, int>> &missedFingers();

    // LayerBase
    void removeSelf() override;
    void updateProperty() override {}

  protected:
    explicit Guide(int code) : code(code) {}
    int wantedMapLead() const;
    int wantedSaleLead() const;
    // The button of the warehouse's open sale popup the last lesson points at (null without one).
    platform::ui::Widget *salePopupButton() const;
    // The node the screen handed over as `which` (null when none).
    platform::Node *spot(tutorial::Spot which) const;
    // This screen is the manor's panel in front.
    bool inFront() const;
    // The dim veil over the screen with a hole where the lesson's finger points; it follows the finger.
    void refreshVeil();
    void dropVeil();
    void init();
    void onDelete();
    void showNextLessonSoon(int finishedGroup);
    // Points at `target` (in `parent`, at `at`) and remembers it as what the finger asks the player to press.
    void placeFinger(platform::Node *parent, platform::Vec2 at, int direction, platform::Node *target);
    // Points at the middle of `target` (in its parent).
    void pointAt(platform::Node *target, int direction);
    // A pointer taken off the screen: hidden at once, destroyed once the touch that may be running is over.
    void retire(std::shared_ptr<platform::Node> node);
    // A touch that misses the pressed-for widget while a finger is up: the lesson's tip, nothing swallowed.
    bool refusedTouch(const platform::Touch &touch);
    void onEnter() override;
    void onExit() override;

    int code;
    std::map<int, platform::ui::WidgetPtr> buttons;
    std::vector<int> order;
    platform::TouchListener *touchListener = nullptr;
    platform::MultiTouchListener *mapTouchListener = nullptr;
    std::map<tutorial::Spot, platform::Node *> spots;
    int cangkuCanSaleIndex = -1;
    platform::ui::WidgetPtr packageBtn, homeBtn;
    std::vector<tutorial::SkillAnchor> skillButtons;
    tutorial::MapView mapView;
    std::shared_ptr<Finger> finger;
    std::shared_ptr<GuideTips> tips;
    std::shared_ptr<Finger_Tips> homeHint;
    std::shared_ptr<platform::TouchListener> refusalListener;
    int leadId = 0;
    // The registered button the finger points at (0: none, or a finger on something else) and its direction.
    int fingerButton = 0;
    int fingerDirection = 0;
    // A finger asked for before its button was registered: it goes up when the screen registers it.
    int pendingButton = 0;
    int pendingDirection = 0;
    std::shared_ptr<platform::Node> veil;
    platform::Rect veilAround;
};
