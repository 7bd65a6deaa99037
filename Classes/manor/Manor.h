// The manor scene: a horizontal strip of full-screen panels (the main panel in the middle, the expedition
// preparation to its left, the collection and every screen opened from the main panel to its right, the
// achievement, talent and ranking screens two widths left). It switches panels by layer id, creates screens
// on first use, handles swipes, the back key and the sudden-event timer, and resumes an unfinished tutorial.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/Navigator.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/value/Variant.h"

#include <functional>
#include <map>
#include <memory>

class DoubleClickExit;
class ManorMainLayer;

class Manor : public platform::Layer {
  public:
    // Layer ids of showLayer.
    using enum manor_panel::Id;
    static constexpr int SUDDEN_TAG = 100;
    static constexpr float SUDDEN_DELAY = 100;

    // Makes the screen of a layer id (it must also be a LayerBase). Every panel's screen registers here at start-up;
    // when an id has none, or its screen cannot be made (a missing or broken layout), a placeholder panel with a
    // back button stands in.
    using PanelFactory = std::function<platform::NodePtr()>;
    static void registerPanel(int id, PanelFactory factory);
    // Makes the sudden-event popup from the event's row.
    using SuddenFactory = std::function<platform::NodePtr(const platform::VariantMap &sudden)>;
    static void registerSudden(SuddenFactory factory);

    static platform::ScenePtr createScene(GoManorType type);
    // The one manor, made on first use; either way of asking gives the same manor.
    static Manor *getInstance(GoManorType type);
    static bool hasInstance();
    static void destory();
    ~Manor() override;

    void showLayer(int id);
    void shutLayer(int id);
    bool isWarehouseOpen();
    void setTouchChangeEnable(bool enable);
    void exitManorToMap();
    void playStartAnimation();
    void runButtonShowAct();

    int getCurrentLayer() const { return current; }
    platform::Node *getStrip() const { return strip.get(); }
    ManorMainLayer *getMainLayer() const { return mainLayer.get(); }
    platform::Node *getLayer(int id) const;
    bool isBackArmed() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

  private:
    void init();
    void recoverGuideLayer();
    platform::Node *preInitCheck(int id);
    platform::NodePtr makePanel(int id);
    void closeCurrent();
    // Puts the board and the tips on the panel of that id, as that panel lays them out.
    void giveOverlays(int id);
    void slideTo(float x, bool centre);
    void armSuddenTimer();
    void swipe(const platform::Touch &touch);
    void showSudden(const platform::VariantMap &sudden);

    platform::NodePtr strip;
    std::shared_ptr<ManorMainLayer> mainLayer;
    platform::NodePtr ventureLayer;
    platform::NodePtr collectionLayer;
    std::map<int, platform::NodePtr> registry;
    int current = MAIN;
    std::shared_ptr<platform::TouchListener> swipeListener;
    std::shared_ptr<DoubleClickExit> backKey;
    custom::ListenerHandle suddenListener;
    bool touchChangeEnabled = true;
    // A screen just asked for could not be made: its tip is due once the switch is done.
    bool brokenPanel = false;
};
