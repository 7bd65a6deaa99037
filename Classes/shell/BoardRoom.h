// Lists that hang from their top edge and reach down to the message board, so their last row is never under
// the board or its fold button.
#pragma once

namespace platform::ui {
class ScrollView;
}

// Sets the height of a list hanging from its top edge (anchor y 1) from that edge down to the board's top (its fold
// button included), keeping the scroll position; does nothing without a list or a board.
void reachDownToBoard(platform::ui::ScrollView *list);
