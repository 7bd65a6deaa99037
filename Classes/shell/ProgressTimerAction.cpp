// Within one frame's time of the end the ring is shown full.
#include "Classes/shell/ProgressTimerAction.h"

#include "platform/scene/Director.h"
#include "platform/ui/ProgressTimer.h"

// Sets the target ring from the run's fraction, and to full once no more than one frame's time is
// left. Targets that are not rings are ignored.
ProgressTimerAction::ProgressTimerAction(float duration, float from, float span)
    : ActionInterval(duration), from(from), span(span) {}

std::shared_ptr<ProgressTimerAction> ProgressTimerAction::create(float duration, float from, float span) {
    return std::make_shared<ProgressTimerAction>(duration, from, span);
}

void ProgressTimerAction::update(float t) {
    auto *ring = dynamic_cast<platform::ui::ProgressTimer *>(getTarget());
    if (!ring) return;
    // With 2 seconds and a 0.02 second frame, t = 0.995 leaves 0.01 seconds, so the ring shows 100
    // whatever `from` and `span` add up to.
    if ((1 - t) * getDuration() <= platform::Director::getInstance()->getDeltaTime())
        ring->setPercentage(100);
    else
        ring->setPercentage(from + t * span);
}
