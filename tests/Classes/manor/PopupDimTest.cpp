// A popup over a manor page dims the page and its board, as a player expects, rather than blacking them out or
// leaving part of the page bright.
#include "tests/Classes/manor/ManorPage.h"

#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::ManorPage;

namespace {

// The brightness (r + g + b) of the painted frame under the middle of a node; -1 when it cannot be painted.
int brightnessAt(const char *name) {
    platform::Node *node = Player::find(name);
    if (!node) return -1;
    SDL_Surface *shot = platform::Screenshot::capture();
    if (!shot) return -1;
    const platform::Size size = node->getContentSize();
    const platform::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    const int x = static_cast<int>(at.x), y = shot->h - 1 - static_cast<int>(at.y);
    int sum = -1;
    if (x >= 0 && y >= 0 && x < shot->w && y < shot->h) {
        const Uint8 *p = static_cast<const Uint8 *>(shot->pixels) + y * shot->pitch + x * 4;
        Uint8 r, g, b, a;
        SDL_GetRGBA(*reinterpret_cast<const Uint32 *>(p), shot->format, &r, &g, &b, &a);
        sum = r + g + b;
    }
    SDL_FreeSurface(shot);
    return sum;
}

} // namespace

TEST(PopupDim, APopupDimsThePageAndTheBoardUnderIt) {
    struct Case {
        const char *what;
        int page;
        const char *opener;  // the page's button that opens the popup
        const char *under;   // a node of the page outside the popup's panel
        const char *popupUi; // a node of the popup
    };
    const Case cases[] = {
        {"training over the heroes", Manor::HERO, "recruitBtnArea", "gobackBtnAra", "sureBtnArea"},
        {"training over the board", Manor::HERO, "recruitBtnArea", "foldBtn", "sureBtnArea"},
        {"reset question over the board", Manor::SETTINGS, "recoverBtnArea", "foldBtn", "quitBtn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ManorPage page;
        page.open(c.page);
        Player::stepSeconds(1);
        const int before = brightnessAt(c.under);
        ASSERT_GT(before, 60) << "the spot must be bright enough to see a dim";
        ASSERT_TRUE(Player::tap(c.opener));
        Player::stepSeconds(1);
        ASSERT_NE(nullptr, Player::find(c.popupUi));
        const int after = brightnessAt(c.under);
        EXPECT_GT(after, before / 5) << "blacked out";
        EXPECT_LT(after, before * 3 / 4) << "not dimmed";
    }
}
