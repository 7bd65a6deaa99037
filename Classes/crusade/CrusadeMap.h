// The expedition map: the stage's tiles with the fog and the fields, the party's marker, and the header with
// the stage name, the food, the exploration degree, the pack load and the go-home items. A tap beside the
// party steps one cell north, south, east or west; a drag pans; two fingers zoom within the stage's limits.
// What a step brings comes from the expedition module as events, which the map's event manager plays out.
#pragma once

#include "Classes/crusade/CrusadeMapDelegate.h"
#include "Classes/shell/LayerBase.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class TMXTiledMap;
class TMXLayer;
class Text;
class Widget;
} // namespace platform::ui

class CrusadeMapEventManager;
class CrusadeMapPopupManager;
namespace tutorial {
class Anchors;
}

class CrusadeMap : public platform::Layer, public CrusadeMapDelegate, public LayerBase {
  public:
    enum TouchState { IDLE = 0, TAP = 1, PINCH = 2, PAN = 3 };
    enum Direction { NONE, EAST, NORTH, WEST, SOUTH };
    static constexpr float MAX_ZOOM = 3.0f;
    static constexpr float PAN_STEP = 15.0f;
    static constexpr int FOG_CLEAR_OFFSET = 50;
    static constexpr int SHELTER_DONE_OFFSET = 2;
    static constexpr int FLAG_TILE = 54;

    static std::shared_ptr<CrusadeMap> create(int sid, bool flag);
    // A scene holding a new map of the expedition's stage, ready to run.
    static platform::ScenePtr createScene(int sid, bool flag);
    // To the manor, once per departure from the map (a second call while the change is under way does nothing).
    static void leaveToManor();
    // The map on screen, if any.
    static CrusadeMap *current();
    static void toggleFog(bool show);

    // The smallest zoom of a stage (1 for the last stage, 0.5 for the first three, else 0.25).
    static float minZoomOf(int sid);
    // The direction of a tap at `degrees` from the party (exact boundaries make no step).
    static Direction directionOf(float degrees, bool anyDirection);
    // The pinch's scale for a start scale and the two fingers' horizontal spread at the start and now.
    static float pinchScale(float startScale, float startSpread, float spread, float minZoom);

    ~CrusadeMap() override;

    // After a restart in the middle of an expedition: the current cell is played out again, and spoils left on
    // the ground when the game stopped are shown first.
    void CrusadeRecover();
    void setGuidScene(platform::Scene *scene);

    CrusadeMapPopupManager *getPopupManager() override { return popupManager.get(); }
    void playWow();
    void setTouchEnabelInDelay(bool enable);
    void setTouchEnabled(bool enable);
    bool isTouchEnabled() const;
    void movePointToCenter(platform::Vec2 point);
    void playerAce(const platform::VariantMap &event);
    void moveNothingHappen();
    void onPackageChange();
    void onItemChange(const platform::VariantMap &change);
    void onFogClear(const platform::VariantList &cells);
    void onShelterDone(int x, int y);
    // The shelter's lesson when the party stands on a shelter and the lesson has not been given.
    void showShelterLesson();

    // The centre of a cell in the map's own coordinates.
    platform::Vec2 cellCentre(int x, int y) const;
    int getSid() const { return sid; }
    platform::ui::TMXTiledMap *getTiledMap() const { return tiledMap.get(); }
    platform::Node *getPlayer() const { return player.get(); }
    int getTouchState() const { return touchState; }
    // A battle or a change of scene is on its way: the map's touch stays off until then, and so do the
    // header's go-home and pack (a go-home confirmed in the encounter's reaction time would start the way to
    // the manor under the battle, and the defeat would then find that way taken and leave the party there).
    void setLeaving(bool on) {
        leaving = on;
        if (on) setHeaderButtons(false);
    }

    // LayerBase
    void removeSelf() override { removeFromParent(); }
    void updateProperty() override { onPackageChange(); }

    void onExit() override;

  private:
    void init(int sid);
    void buildTiles(const platform::VariantList &cells);
    void buildPlayer(int x, int y);
    void buildHeader();
    void buildTouch();
    void touchesBegan(const std::vector<platform::Touch> &touches);
    void touchesMoved(const std::vector<platform::Touch> &touches);
    void touchesEnded(const std::vector<platform::Touch> &touches);
    void tapAt(platform::Vec2 world);
    void stepTo(Direction direction);
    void clampMap();
    void setHeaderButtons(bool enable);
    void markPartyCell();
    void afterLesson(bool took);

    int sid = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<platform::ui::TMXTiledMap> tiledMap;
    platform::ui::TMXLayer *backLayer = nullptr;
    platform::ui::TMXLayer *buildLayer = nullptr;
    platform::ui::TMXLayer *fogLayer = nullptr;
    platform::ui::TMXLayer *flagLayer = nullptr;
    platform::NodePtr player;
    platform::Node *wow = nullptr;
    platform::Node *halo = nullptr;
    platform::Node *arrow = nullptr;
    platform::ui::Text *partyCell = nullptr;
    platform::NodePtr header;
    platform::ui::Widget *packageBtn = nullptr;
    platform::ui::Widget *homeBtn = nullptr;
    std::shared_ptr<platform::MultiTouchListener> listener;
    std::shared_ptr<CrusadeMapEventManager> eventManager;
    std::shared_ptr<CrusadeMapPopupManager> popupManager;
    tutorial::Anchors *guide = nullptr;
    int touchState = IDLE;
    float pinchStartScale = 1.0f;
    float pinchStartSpread = 0.0f;
    float minZoom = 0.25f;
    bool stepSoundToggle = false;
    int shownFood = -1;
    int shownSpace = -1;
    // A battle or a change of scene is under way: the touch stays off.
    bool leaving = false;
};
