// The bar's value moves in a straight line from `from` to `to`.
#include "Classes/shell/LoadingAction.h"

#include "platform/ui/LoadingBar.h"

LoadingAction::LoadingAction(float duration, float from, float to)
    : ActionInterval(duration), from(from), to(to), value(from) {}

std::shared_ptr<LoadingAction> LoadingAction::create(float duration, float from, float to) {
    return std::make_shared<LoadingAction>(duration, from, to);
}

void LoadingAction::update(float t) {
    value = from + t * (to - from);
    if (auto *bar = dynamic_cast<platform::ui::LoadingBar *>(getTarget())) bar->setPercent(value);
}
