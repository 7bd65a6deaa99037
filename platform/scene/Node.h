// The scene graph's building block: a placed, drawable thing with children, actions, timers and lifecycle hooks.
// Nodes are shared (std::shared_ptr); a parent owns its children, and anything that must outlive its place in
// the tree (a scene held for later, a layer moved between scenes) just keeps its own pointer.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Geometry.h"
#include "platform/value/Variant.h"

namespace platform {

class Action;
class Canvas;
class Node;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

class Node : public std::enable_shared_from_this<Node> {
  public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    Node();
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    static NodePtr create() { return std::make_shared<Node>(); }

    // --- tree ---
    // Children are kept ordered by z, then by insertion; negative z is drawn behind the parent.
    void addChild(const NodePtr &child);
    void addChild(const NodePtr &child, int localZOrder);
    void addChild(const NodePtr &child, int localZOrder, int tag);
    void addChild(const NodePtr &child, int localZOrder, const std::string &name);
    Node *getParent() const { return parent_; }
    const std::vector<NodePtr> &getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // Without cleanup the node keeps its actions and timers; they stay paused until it is back on stage.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node *child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByName(const std::string &name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Direct children only; the first match in drawing order, or null.
    Node *getChildByName(const std::string &name) const;
    Node *getChildByTag(int tag) const;
    // Depth-first search of the whole subtree below this node (not the node itself).
    Node *findByName(const std::string &name) const;
    // A shared pointer to this node (null for a node not owned by a shared_ptr).
    NodePtr self() { return weak_from_this().lock(); }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string &name) { name_ = name; }
    const std::string &getName() const { return name_; }

    // --- placement ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // (0,0) is the bottom-left corner of the content, (1,1) the top-right; the position names this point.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size &s) { contentSize_ = s; }
    const Size &getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The x scale; use getScaleX/getScaleY when they differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise as seen on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // This node's own opacity; what is drawn is the product along the chain of parents.
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void setUserData(Variant v) { userData_ = std::move(v); }
    const Variant &getUserData() const { return userData_; }
    void setUserObject(std::any o) { userObject_ = std::move(o); }
    const std::any &getUserObject() const { return userObject_; }

    // --- space conversions ---
    // Maps this node's local coordinates into its parent's.
    Transform nodeToParentTransform() const;
    // Maps local coordinates into design (world) coordinates.
    Transform worldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    // Where the node's position lies in world coordinates.
    Vec2 getWorldPosition() const;
    // The content rectangle mapped into the parent's space (axis-aligned hull when rotated).
    Rect boundingBox() const;
    // True when the world point falls inside the content rectangle, however the node is rotated or scaled.
    bool hitTest(Vec2 world) const;

    // --- lifecycle ---
    // On stage = part of the running scene (or of a scene that is fading in or out).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    // After the fade that brought the scene in has finished (at once when there was no fade).
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops this subtree's actions and timers for good (removal with cleanup does it).
    virtual void cleanup();

    // --- actions ---
    ActionPtr runAction(const ActionPtr &action);
    void stopAction(const ActionPtr &action);
    void stopActionByTag(int tag);
    void stopAllActions();
    ActionPtr getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers ---
    using TimerCallback = std::function<void(float)>;
    // Runs `fn` after `delay` seconds, then every `interval` seconds (0 = every frame), `repeat` + 1 times in all
    // (REPEAT_FOREVER: until unscheduled). Scheduling a key again replaces the earlier timer of that key.
    void schedule(TimerCallback fn, float interval, unsigned repeat, float delay, const std::string &key);
    void schedule(TimerCallback fn, float interval, const std::string &key);
    void schedule(TimerCallback fn, const std::string &key);
    void scheduleOnce(TimerCallback fn, float delay, const std::string &key);
    void unschedule(const std::string &key);
    bool isScheduled(const std::string &key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame while on stage and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Freezes this node's own actions and timers (not its children's) until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- drawing ---
    // Draws this node alone; `world` maps its local coordinates to design coordinates.
    virtual void draw(Canvas &canvas, const Transform &world);
    // Draws the subtree: children with z < 0, this node, then the rest. Invisible subtrees are skipped.
    virtual void visit(Canvas &canvas, const Transform &parentWorld);
    void visit(Canvas &canvas);
    // Adds the polygons (world coordinates) this subtree contributes when used as a clipping stencil.
    virtual void collectStencil(std::vector<std::vector<Vec2>> &out, const Transform &parentWorld) const;

  protected:
    // Children behind (z < 0), this node's draw(), then the children in front; what visit() does once placed.
    void visitBody(Canvas &canvas, const Transform &world);
    // The children behind (z < 0) or in front, in drawing order.
    void visitChildren(Canvas &canvas, const Transform &world, bool behind);

  private:
    friend class TouchDispatcher;
    void insertChild(const NodePtr &child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void syncPaused();

    Node *parent_ = nullptr;
    std::vector<NodePtr> children_;
    int localZOrder_ = 0;
    std::uint64_t arrival_ = 0;
    std::uint64_t nextArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    Variant userData_;
    std::any userObject_;

    bool running_ = false;
    bool paused_ = false;
    bool hasListeners_ = false;
};

} // namespace platform
