// The pointing finger's sprites and their animations.
#include "Classes/guide/Finger.h"

#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/guide/GuideView.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace {

// How far the hand bobs away from the point.
constexpr float BOB = 30;

// The two moves cancel out (-30, then +30), so the hand ends each round where it began and can
// repeat forever without drifting.
platform::ActionPtr bob() {
    return platform::Sequence::create(platform::MoveBy::create(0.5f, {0, -BOB}),
                                      platform::MoveBy::create(1.0f, {0, BOB}));
}

// The hand's holder and the arrow hang under other nodes than the finger, so either may have been
// freed or taken out already; both cases are passed over.
void detach(const std::weak_ptr<platform::Node> &part) {
    if (auto node = part.lock(); node && node->getParent()) node->removeFromParent();
}

// The centre of a node's content on screen.
platform::Vec2 centreOf(const platform::Node *node) {
    const platform::Size s = node->getContentSize();
    // Mapping the whole content rectangle makes the result independent of the node's anchor point:
    // a rectangle that lands at (200, 300) with size 100 x 40 gives (250, 320).
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, s});
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace

// Builds a holder with the hand and, for press-here, the ring and words. The finger keeps only
// weak pointers to these parts; the nodes they are added to keep them alive.
std::shared_ptr<Finger> Finger::create(platform::Vec2 p, platform::Node *parent, int direction) {
    if (!parent) return nullptr;
    std::shared_ptr<Finger> finger(new Finger());
    finger->setName("fingerNode");
    finger->direction = direction;
    finger->anchor = parent->self();
    finger->point = p;
    auto hold = platform::Node::create();
    hold->setName("guideHand");
    auto hand = platform::ui::Sprite::create("finger.png");
    if (!hand) hand = std::make_shared<platform::ui::Sprite>();
    hand->setName(SPRITE_NAME);
    // The anchor is the top middle of the picture, so the fingertip sits on the holder's origin
    // and the hand hangs below it.
    hand->setAnchorPoint({0.5f, 1.0f});
    if (direction == MAP_PLAYER) {
        auto arrowSprite = platform::ui::Sprite::create("ditujiantou.png");
        // The arrow becomes a sibling of the party, so here `p` must be in the space of the
        // party's own parent, as Guide::addFinger() passes it.
        if (arrowSprite && parent->getParent()) {
            arrowSprite->setName("guideArrow");
            arrowSprite->setRotation(180);
            arrowSprite->setPosition({p.x, p.y - 100});
            parent->getParent()->addChild(arrowSprite, 100);
            finger->arrow = arrowSprite;
        }
        const platform::Size s = parent->getContentSize();
        // The point moves into the party's own space, so the hand goes along when the party walks.
        // A party of 80 x 120 gives (40, -40).
        finger->point = {s.width / 2, s.height / 2 - 100};
    } else if (direction == PRESS_HERE) {
        if (auto ringSprite = platform::ui::Sprite::create("04.png")) {
            ringSprite->setScale(0.3f);
            ringSprite->setOpacity(0);
            hold->addChild(ringSprite);
            finger->ring = ringSprite;
        }
        auto text = platform::ui::Text::create(data::Lang::getInstance()->getWord(data::text::TAP_HERE), "", 34);
        text->setAnchorPoint({0.5f, 0.5f});
        hold->addChild(text);
        finger->label = text;
    }
    auto tag = platform::ui::Text::create("", "", 20);
    tag->setName(TARGET_LABEL);
    tag->setOpacity(0);
    hand->addChild(tag);
    finger->targetLabel = tag;
    // Order 1 keeps the hand in front of the ring and words, which are added with the default
    // order.
    hold->addChild(hand, 1);
    finger->holder = hold;
    finger->sprite = hand;
    finger->placeWords();
    finger->fingerAction(parent);
    // This first call puts the holder into the top layer. Until then only the local `hold` keeps
    // it alive, so it must happen before create() returns.
    finger->follow();
    finger->scheduleUpdate();
    return finger;
}

// The holder and arrow are not children of the finger, so they would stay on screen after it if
// they were not taken out here.
Finger::~Finger() { removeFinger(); }

void Finger::fingerAction(platform::Node *) {
    bobHand();
    switch (direction) {
    case PRESS_HERE:
        if (auto r = ring.lock()) {
            // One pulse lasts 0.1 + 0.5 + 0.1 + 0.1 = 0.8 seconds and ends at opacity 0 and scale
            // 0.3, the values create() set, so each repeat starts alike.
            auto pulse =
                platform::Sequence::create(platform::FadeTo::create(0.1f, 153), platform::ScaleTo::create(0.5f, 0.5f),
                                           platform::FadeTo::create(0.1f, 0), platform::ScaleTo::create(0.1f, 0.3f));
            // The round is 1.5 + 3 x 0.8 = 3.9 seconds, as long as the hand's in bobHand(): the
            // ring waits out the 1.5 second bob and pulses while the hand rests. Change both
            // timings together.
            r->runAction(platform::RepeatForever::create(
                platform::Sequence::create(platform::DelayTime::create(1.5f), platform::Repeat::create(pulse, 3))));
        }
        break;
    case MAP_PLAYER:
        if (auto a = arrow.lock())
            a->runAction(platform::RepeatForever::create(
                platform::Sequence::create(platform::FadeOut::create(0.5f), platform::FadeIn::create(0.5f))));
        break;
    default:
        break;
    }
}

void Finger::bobHand() {
    auto hand = sprite.lock();
    if (!hand) return;
    hand->stopAllActions();
    // The moves are relative, so a bob stopped halfway would leave the hand off the point for good
    // if it did not start again from the origin.
    hand->setPosition({0, 0});
    // The hand turns about its fingertip, so the tip stays on the point while the picture swings
    // above it.
    hand->setRotation(flipped ? 180 : 0);
    // Away from the point and back: down under it, or up over it when the hand points down.
    const platform::ActionPtr away = flipped ? platform::ActionPtr(platform::Sequence::create(
                                                   platform::MoveBy::create(0.5f, {0, BOB}),
                                                   platform::MoveBy::create(1.0f, {0, -BOB})))
                                             : bob();
    if (direction == PRESS_HERE)
        hand->runAction(
            platform::RepeatForever::create(platform::Sequence::create(away, platform::DelayTime::create(2.4f))));
    else
        hand->runAction(platform::RepeatForever::create(away));
}

// "点击这里" on the far side of the hand from the point.
void Finger::placeWords() {
    auto text = label.lock();
    auto hand = sprite.lock();
    if (!text || !hand) return;
    // Measured from the fingertip: a hand 120 high puts the words 150 below the point, or 150
    // above it when flipped.
    const float reach = hand->getContentSize().height + 30;
    text->setPosition({0, flipped ? reach : -reach});
}

void Finger::setFlipped(bool flip) {
    // follow() calls this each frame; without the early return the bob would restart every time
    // and the hand would hardly move.
    if (flip == flipped) return;
    flipped = flip;
    bobHand();
    placeWords();
}

namespace {

// Over everything the scene draws: tips, popups, the touch effect.
constexpr int FINGER_LAYER_Z = 100000;

// The layer is found by name under the root and made on first use, so the fingers of one scene
// share it. The root owns it, which keeps the returned pointer valid.
platform::Node *fingerLayerOf(platform::Node *node) {
    platform::Node *root = guide_view::rootOf(node);
    if (platform::Node *layer = root->getChildByName(Finger::LAYER_NAME)) return layer;
    auto layer = platform::Node::create();
    layer->setName(Finger::LAYER_NAME);
    root->addChild(layer, FINGER_LAYER_Z);
    return layer.get();
}

} // namespace

void Finger::follow() {
    auto hold = holder.lock();
    if (!hold) return;
    auto at = anchor.lock();
    if (!at) {
        // The node pointed at is gone. The hand only hides; taking the finger away is left to its
        // owner.
        hold->setVisible(false);
        return;
    }
    platform::Node *layer = fingerLayerOf(at.get());
    // The root may differ from the last call if the anchor was moved to another tree. The local
    // `hold` keeps the holder alive between leaving one layer and joining the next.
    if (hold->getParent() != layer) {
        if (hold->getParent()) hold->removeFromParent();
        layer->addChild(hold);
    }
    const platform::Vec2 world = at->convertToWorldSpace(point);
    const platform::Size w = platform::Director::getInstance()->getVisibleSize();
    auto hand = sprite.lock();
    const platform::Size h = hand ? hand->getContentSize() : platform::Size{};
    // With a hand 120 high, a point at y = 140 flips it (140 - 120 - 30 = -10), while one at y =
    // 150 does not.
    setFlipped(world.y - h.height - BOB < 0);
    // By a window's side the hand moves in, as long as it still covers the point.
    const float half = h.width / 2;
    // With a hand 80 wide, a point at x = 20 shifts it by 20 and it stays shown; x = 10 needs 30,
    // which is not below 40 * 0.75, so the hand is hidden. A hand of zero width is hidden too.
    const float shift = world.x < half ? half - world.x : world.x > w.width - half ? w.width - half - world.x : 0;
    hold->setPosition(layer->convertToNodeSpace({world.x + shift, world.y}));
    // A popup's first moment takes no touch: the finger waits for it.
    bool shown = isRunning() && guide_view::shown(this) && guide_view::shown(at.get()) &&
                 std::fabs(shift) < half * 0.75f && world.y >= 0 && world.y <= w.height &&
                 !platform::Director::getInstance()->getEventDispatcher().holdsTouches();
    if (shown) {
        auto t = target.lock();
        // The cover is tested where the tap lands, which may be away from the fingertip; without a
        // target the anchor node stands in for it.
        shown = !guide_view::coveredAt(t ? t.get() : at.get(), tapPoint(), hold.get());
    }
    hold->setVisible(shown);
}

void Finger::onExit() {
    // The holder sits in the shared layer and would stay drawn there after the finger left; a
    // later follow() shows it again.
    if (auto hold = holder.lock()) hold->setVisible(false);
    Node::onExit();
}

void Finger::removeFinger() {
    detach(holder);
    detach(arrow);
}

void Finger::setTarget(platform::Node *node) {
    // Held weakly, so the finger never keeps a button alive; null clears the target and the label
    // then reads "-".
    target = node ? node->self() : nullptr;
    refreshLabel();
}

platform::Vec2 Finger::tapPoint() const {
    if (direction == MAP_PLAYER) {
        // The party steps where its arrow points: a tap on the arrow, under the party.
        if (auto a = arrow.lock()) return a->getWorldPosition();
        // Without the arrow's picture the place is worked out from the party, with the same 100
        // downwards that create() uses for the arrow.
        if (auto t = target.lock()) return t->getWorldPosition() - platform::Vec2{0, 100};
    }
    if (auto t = target.lock(); t && !tapAtTip) return centreOf(t.get());
    // The still point the hand bobs from.
    if (auto at = anchor.lock()) return at->convertToWorldSpace(point);
    // With neither target nor anchor left, the answer is the zero point.
    return {};
}

void Finger::update(float) {
    follow();
    refreshLabel();
}

void Finger::refreshLabel() {
    auto tag = targetLabel.lock();
    if (!tag) return;
    auto t = target.lock();
    const platform::Vec2 at = tapPoint();
    // A press-here finger asks for a hold (the sale opens on a long press).
    const std::string text = (t ? t->getName() : std::string("-")) + " " + std::to_string(std::lround(at.x)) + "," +
                             std::to_string(std::lround(at.y)) + (direction == PRESS_HERE ? " hold" : "");
    // This runs every frame, so the text is set only when it changes. A target "a" at (120.4,
    // 79.6) reads "a 120,80".
    if (tag->getString() != text) tag->setString(text);
}
