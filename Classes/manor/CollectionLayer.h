// The collection panel, one view to the right of the manor's main panel: the player puts idle workers on the
// worker kinds of the buildings they own and takes them off again, sees each kind's net change per cycle,
// watches the countdown to the next settlement and gathers by hand every 10 s. While the manor runs, this
// panel settles the workers' gain at every gain interval, in view or not, and reports each gain as a tip.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/scene/Action.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ScrollView;
class Text;
} // namespace platform::ui

namespace tutorial {
class Anchors;
}

class CollectionLayer : public platform::ui::Layout, public LayerBase {
  public:
    static constexpr float DIGIT_WIDTH = 21.0f;
    static constexpr int IDLE_HINT = 5;
    static constexpr float GATHER_COOLDOWN = 10.0f;
    // The task button that unlocks gathering by hand.
    static constexpr int GATHER_BUTTON = 120100;

    class CollectionItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<CollectionItem> create(const platform::VariantMap &row, CollectionLayer *layer,
                                                      const platform::NodePtr &pattern);
        void updateView(const platform::VariantMap &row);
        void increase();
        void reduce();
        void showWorkerInfo();
        int getWid() const { return wid; }
        platform::ui::Widget *area(const char *name) const;

      private:
        void init(const platform::VariantMap &row, const platform::NodePtr &pattern);
        CollectionLayer *layer = nullptr;
        platform::VariantMap row;
        int wid = 0;
        platform::ui::Widget *pattern = nullptr;
    };

    // The countdown on "producetime": 00:19 down to 00:00 for a 20 s cycle.
    class TimerAction : public platform::ActionInterval {
      public:
        explicit TimerAction(float seconds) : platform::ActionInterval(seconds) {}
        static std::shared_ptr<TimerAction> create(float seconds) { return std::make_shared<TimerAction>(seconds); }
        void update(float t) override;
        // What the label shows at progress t of a cycle of `seconds`.
        static std::string textAt(float seconds, float t);
    };

    static std::shared_ptr<CollectionLayer> create();

    void show();
    void showBoard();
    void runButtonShowCheck();
    void runTimeAction();
    void checkTimerAble();
    void gainCall();
    void updateItems();
    void onWorkerChange();
    void onTaskCompleted(const platform::VariantMap &task);
    void showInfo(const std::string &text, platform::Node *anchor);

    // Manor::showLayer(11): the board and tips, a newly unlocked gather button, the idle-worker hint.
    void updateProperty() override;
    // The panel stays on the strip for the manor's whole life.
    void removeSelf() override {}
    void onEnter() override;
    void update(float dt) override;

  private:
    void init();
    void setWorkerLabels();
    void gather();
    void runButtonShowAct();
    void showGatherButton(bool shown);
    void addReadyEffect();
    static void pulse(platform::Node *node);

    platform::Node *panel = nullptr;
    platform::ui::ScrollView *list = nullptr;
    platform::ui::Text *workCurNum = nullptr;
    platform::ui::Text *workTolNum = nullptr;
    platform::ui::Text *produceTime = nullptr;
    platform::Node *workImage = nullptr;
    platform::Node *collectionBtn = nullptr;
    platform::ui::Widget *collectionBtnArea = nullptr;
    platform::Node *collectionLoading = nullptr;
    platform::Node *backBtn = nullptr;
    float backRestX = 0;
    float workCurScale = 1;
    platform::NodePtr itemPattern, headerPattern;
    std::vector<std::shared_ptr<CollectionItem>> items;
    std::vector<platform::Node *> toShow;
    platform::VariantList lastList;
    bool listed = false;
    bool updating = false;
    bool timerStarted = false;
    bool restart = false;
    tutorial::Anchors *guide = nullptr;
};
