// A clipped view onto a larger inner container that the player drags. Children added to the view go into
// the container; the container's position is the scroll offset (kept by screens across resizes).
// A drag that starts on a row which passes its touches on is taken over once the finger has moved a few
// points: the row sees Cancelled and the view scrolls.
#pragma once

#include "platform/ui/Layout.h"

namespace platform::ui {

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public Layout {
  public:
    // Points a finger must move before a propagated touch becomes a scroll.
    static constexpr float kScrollThreshold = 10;

    ScrollView();
    static std::shared_ptr<ScrollView> create();

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }

    Layout *getInnerContainer() const { return inner_.get(); }
    // Never smaller than the view itself.
    void setInnerContainerSize(const Size &s);
    const Size &getInnerContainerSize() const;
    // Bottom-left of the container in the view's space (0, view − inner height when at the top); clamped.
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Moves the container to the top over `seconds` (eased: fast first, slowing at the end).
    void scrollToTop(float seconds, bool eased);
    void scrollToBottom(float seconds, bool eased);
    // Moves to `p` (container position) over `seconds`; 0 jumps.
    void scrollTo(Vec2 p, float seconds, bool eased);
    bool isScrolling() const { return dragging_ || autoScrolling_; }

    // The mouse wheel: `notches` (positive away from the player, as SDL counts them) move the content as a
    // finger would, kWheelStep points a notch, within its ends. False when the view could not move.
    bool scrollByWheel(float notches);
    static constexpr float kWheelStep = 80;
    // The front-most shown scrolling view under a point (world coordinates) in `root`, or null.
    static ScrollView *under(Node *root, Vec2 world);

    // Children go into the inner container.
    void addChild(const NodePtr &child);
    void addChild(const NodePtr &child, int z);
    void addChild(const NodePtr &child, int z, int tag);
    void addChild(const NodePtr &child, int z, const std::string &name);
    void removeAllChildren(bool cleanup = true);
    void removeChild(Node *child, bool cleanup = true);
    void removeChildByName(const std::string &name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    const std::vector<NodePtr> &getChildren() const;
    std::size_t getChildrenCount() const;
    Node *getChildByName(const std::string &name) const;
    Node *getChildByTag(int tag) const;

    void doLayout() override;
    void update(float dt) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget &from) override;
    void copyClonedChildren(const Widget &from) override;
    void interceptTouch(TouchPhase phase, Widget *sender, Vec2 world) override;
    void handleOwnTouch(TouchPhase phase, Vec2 world) override;
    void onSizeChanged() override;
    // The inner container lost all its children (list views forget their items).
    virtual void onInnerCleared() {}
    void initInner();
    Vec2 clamp(Vec2 p) const;

  private:
    void drag(TouchPhase phase, Widget *sender, Vec2 world);

    std::shared_ptr<Layout> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 dragStart_;
    Vec2 innerStart_;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoDuration_ = 0, autoElapsed_ = 0;
    bool autoEased_ = false;
};

} // namespace platform::ui
