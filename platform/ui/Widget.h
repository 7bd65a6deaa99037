// The base of every layout-built node: a Node that can take touches as a player's finger would (hit test
// through visible ancestors and clipping, swallow, hand the drag on to a scrolling list), keeps its layout
// rules (percent position/size, edge margins) so it lays out for any window height, and can be cloned as a
// row template.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Node.h"

namespace platform {
class TouchListener;
}

namespace platform::ui {

class Widget;
class ScrollView;
using WidgetPtr = std::shared_ptr<Widget>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// How a widget places itself in its parent widget; applied by the parent's doLayout().
struct LayoutRules {
    std::optional<float> percentX, percentY;          // position as fractions of the parent's size
    std::optional<float> percentWidth, percentHeight; // size as fractions of the parent's size
    std::optional<float> left, right, top, bottom;    // edge margins from the parent's edges
    bool empty() const {
        return !percentX && !percentY && !percentWidth && !percentHeight && !left && !right && !top && !bottom;
    }
};

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget *sender, TouchPhase phase)>;

    Widget();
    ~Widget() override;
    static std::shared_ptr<Widget> create() { return std::make_shared<Widget>(); }

    // --- touch ---
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A claimed touch does not reach listeners behind this widget (default true).
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Also hand the touch to the nearest scrolling ancestor, which may take the drag over (default true).
    // May be changed in the middle of a touch: a list row lets the list scroll once the finger moved 20 px.
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    virtual void setBright(bool on) { bright_ = on; }
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    // Where the current (or last) touch began, is now, and ended, in world coordinates.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // The widget would take a touch at this world point: it and all ancestors visible, the point inside its
    // content and inside every clipping ancestor. Opacity does not matter (a transparent area is a touch area).
    bool hitTestWorld(Vec2 world) const;

    // The touch entry points the touch listener calls (and tests may call): began claims or not.
    bool touchBegan(Vec2 world);
    void touchMoved(Vec2 world);
    void touchEnded(Vec2 world);
    void touchCancelled(Vec2 world);
    // A scrolling ancestor took the touch: the widget sees Cancelled and nothing more of this touch.
    void cancelTouchByAncestor(ScrollView *by);
    // Layouts and scroll views with clipping on: touches outside them miss their children.
    virtual bool clipsChildren() const { return false; }

    // --- layout ---
    LayoutRules &layoutRules() { return rules_; }
    const LayoutRules &layoutRules() const { return rules_; }
    // Applies the children's layout rules against this widget's size, then lays out each child in turn.
    virtual void doLayout();
    // A widget's size change lays its children out again.
    void setContentSize(const Size &s) override;
    void setSize(const Size &s) { setContentSize(s); }

    // --- templates ---
    // A deep copy of the subtree (names, kinds, sizes, visibility, opacity, colours, touch flags, layout
    // rules); callbacks are not copied.
    NodePtr clone() const;
    template <typename T> std::shared_ptr<T> cloneAs() const { return std::dynamic_pointer_cast<T>(clone()); }

    void onEnter() override;
    void onExit() override;

  protected:
    // A fresh widget of the same kind; subclasses copy their own fields in copySpecialProperties.
    virtual std::shared_ptr<Widget> createCloneInstance() const;
    virtual void copySpecialProperties(const Widget &from);
    // Visual feedback while a finger is down on the widget (buttons show their pressed image).
    virtual void onPressStateChanged(bool pressed) { (void)pressed; }
    // A propagated touch of a descendant; scroll views override it to drag.
    virtual void interceptTouch(TouchPhase phase, Widget *sender, Vec2 world);
    // The widget's own reaction to its touch before the callback (sliders move their thumb, lists drag).
    virtual void handleOwnTouch(TouchPhase phase, Vec2 world) { (void)phase, (void)world; }
    // Adds clones of `from`'s children; scroll views put them into their inner container.
    virtual void copyClonedChildren(const Widget &from);
    virtual void onSizeChanged() {}
    void dispatchTouch(TouchPhase phase);
    ScrollView *scrollingAncestor() const;
    void updateListener();

  private:
    void propagate(TouchPhase phase, Vec2 world);

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool inTouch_ = false;
    bool takenOver_ = false;
    std::weak_ptr<Node> takenBy_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    LayoutRules rules_;
    std::shared_ptr<TouchListener> listener_;
};

// Copies what every node has (name, tag, z, placement, visibility, opacity, colour, user data).
void copyNodeProperties(const Node &from, Node &to);
// Clones any node: widgets through their own clone, other nodes as plain nodes with their children.
NodePtr cloneNode(const Node &node);

// The first node named `name`: the node itself first, then its children depth-first; null if none.
Node *seekByName(Node *root, const std::string &name);
template <typename T> T *seekByName(Node *root, const std::string &name) {
    return dynamic_cast<T *>(seekByName(root, name));
}

} // namespace platform::ui
