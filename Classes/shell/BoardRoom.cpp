// Fitting a list into the room above the message board.
#include "Classes/shell/BoardRoom.h"

#include "Classes/shell/Notice.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

void reachDownToBoard(platform::ui::ScrollView *list) {
    if (!list || !Notice::exists()) return;
    const platform::Vec2 inner = list->getInnerContainerPosition();
    // Hanging from its top edge (anchor y 1), the list's world y is that edge and stays where it is.
    const float height = std::max(1.0f, list->getWorldPosition().y - Notice::getInstance()->getBoardTop());
    list->setContentSize({list->getContentSize().width, height});
    list->setInnerContainerPosition(inner);
}
