// The pointing finger's sprites and their animations.
#include "Classes/guide/Finger.h"

#include "Classes/data/Lang.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace {

// Builds the pointing hand with its optional arrow or ring and text, and works out where a tap
// that follows it should land. Finger::create hangs the pictures in the given parent (the arrow
// one level higher) and keeps only weak references, so they can vanish with their parent while the
// finger node lives on. It then starts the animations and the per-frame update, which rewrites the
// hidden target label from tapPoint as things move. removeFinger takes down whatever is left.
constexpr int PRESS_HERE_TEXT = 130322;

platform::ActionPtr bob() {
    // The two moves cancel out (30 down in 0.5 s, 30 up in 1.0 s), so a hand repeating this for
    // ever doesn't drift from its place.
    return platform::Sequence::create(platform::MoveBy::create(0.5f, {0, -30}),
                                      platform::MoveBy::create(1.0f, {0, 30}));
}

void detach(const std::weak_ptr<platform::Node> &part) {
    // A part may already be gone with its parent, or be detached from an earlier call; both cases
    // are skipped, so detaching twice is harmless.
    if (auto node = part.lock(); node && node->getParent()) node->removeFromParent();
}

// The centre of a node's content on screen.
platform::Vec2 centreOf(const platform::Node *node) {
    const platform::Size s = node->getContentSize();
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, s});
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace

std::shared_ptr<Finger> Finger::create(platform::Vec2 p, platform::Node *parent, int direction) {
    if (!parent) return nullptr;
    std::shared_ptr<Finger> finger(new Finger());
    finger->setName("fingerNode");
    finger->direction = direction;
    auto hand = platform::ui::Sprite::create("finger.png");
    // Without the picture an empty sprite stands in, so the name, the target label and the tap
    // point still exist.
    if (!hand) hand = std::make_shared<platform::ui::Sprite>();
    hand->setName(SPRITE_NAME);
    hand->setAnchorPoint({0.5f, 1.0f});
    hand->setPosition(p);
    if (direction == MAP_PLAYER) {
        auto arrowSprite = platform::ui::Sprite::create("ditujiantou.png");
        if (arrowSprite && parent->getParent()) {
            arrowSprite->setName("guideArrow");
            arrowSprite->setRotation(180);
            // The arrow lives beside the parent, not in it, so p is read here in the grandparent's
            // space: a party at (300, 400) gets its arrow at (300, 300).
            arrowSprite->setPosition({p.x, p.y - 100});
            parent->getParent()->addChild(arrowSprite, 100);
            finger->arrow = arrowSprite;
        }
        const platform::Size s = parent->getContentSize();
        // The hand is inside the party node, so its place is counted from that node's own corner:
        // a node of 80 by 120 puts the hand at (40, -40).
        hand->setPosition({s.width / 2, s.height / 2 - 100});
    } else if (direction == PRESS_HERE) {
        if (auto ringSprite = platform::ui::Sprite::create("04.png")) {
            ringSprite->setPosition(p);
            ringSprite->setScale(0.3f);
            ringSprite->setOpacity(0);
            parent->addChild(ringSprite, 100);
            finger->ring = ringSprite;
        }
        auto text = platform::ui::Text::create(data::Lang::getInstance()->getWord(PRESS_HERE_TEXT), "", 34);
        text->setAnchorPoint({0.5f, 0.5f});
        text->setPosition({p.x, p.y - hand->getContentSize().height - 30});
        parent->addChild(text, 100);
        finger->label = text;
    }
    auto tag = platform::ui::Text::create("", "", 20);
    tag->setName(TARGET_LABEL);
    tag->setOpacity(0);
    hand->addChild(tag);
    finger->targetLabel = tag;
    parent->addChild(hand, 100);
    // Must be set before fingerAction, which reaches the hand through this reference and does
    // nothing when it is empty.
    finger->sprite = hand;
    finger->fingerAction(parent);
    finger->scheduleUpdate();
    return finger;
}

Finger::~Finger() { removeFinger(); }

void Finger::fingerAction(platform::Node *) {
    auto hand = sprite.lock();
    if (!hand) return;
    switch (direction) {
    case PLAIN:
        hand->runAction(platform::RepeatForever::create(bob()));
        break;
    case PRESS_HERE:
        // One round lasts 3.9 s: the bob's 1.5 s plus a rest of 2.4 s. The ring waits 1.5 s, then
        // pulses three times for 0.8 s each, also 3.9 s, so the two stay in step; change one
        // duration and the other must follow.
        hand->runAction(
            platform::RepeatForever::create(platform::Sequence::create(bob(), platform::DelayTime::create(2.4f))));
        if (auto r = ring.lock()) {
            auto pulse =
                platform::Sequence::create(platform::FadeTo::create(0.1f, 153), platform::ScaleTo::create(0.5f, 0.5f),
                                           platform::FadeTo::create(0.1f, 0), platform::ScaleTo::create(0.1f, 0.3f));
            r->runAction(platform::RepeatForever::create(
                platform::Sequence::create(platform::DelayTime::create(1.5f), platform::Repeat::create(pulse, 3))));
        }
        break;
    case MAP_PLAYER:
        hand->runAction(platform::RepeatForever::create(bob()));
        if (auto a = arrow.lock())
            a->runAction(platform::RepeatForever::create(
                platform::Sequence::create(platform::FadeOut::create(0.5f), platform::FadeIn::create(0.5f))));
        break;
    default:
        break;
    }
}

void Finger::removeFinger() {
    detach(sprite);
    detach(arrow);
    detach(ring);
    detach(label);
}

void Finger::setTarget(platform::Node *node) {
    target = node ? node->self() : nullptr;
    refreshLabel();
}

platform::Vec2 Finger::tapPoint() const {
    if (direction == MAP_PLAYER) {
        // The party steps where its arrow points: a tap on the arrow, under the party.
        if (auto a = arrow.lock()) return a->getWorldPosition();
        // The same 100 units that create puts between party and arrow, used when the arrow could
        // not be made or is gone.
        if (auto t = target.lock()) return t->getWorldPosition() - platform::Vec2{0, 100};
    }
    if (auto t = target.lock(); t && !tapAtTip) return centreOf(t.get());
    if (auto hand = sprite.lock()) return hand->getWorldPosition();
    return {};
}

void Finger::update(float) { refreshLabel(); }

void Finger::refreshLabel() {
    auto tag = targetLabel.lock();
    if (!tag) return;
    auto t = target.lock();
    const platform::Vec2 at = tapPoint();
    // A press-here finger asks for a hold (the sale opens on a long press).
    const std::string text = (t ? t->getName() : std::string("-")) + " " + std::to_string(std::lround(at.x)) + "," +
                             std::to_string(std::lround(at.y)) + (direction == PRESS_HERE ? " hold" : "");
    // This runs every frame, so the text is set only when it differs. A target "shop" at (319.6,
    // 145.2) reads "shop 320,145", and a lost target reads "-" in place of its name.
    if (tag->getString() != text) tag->setString(text);
}
