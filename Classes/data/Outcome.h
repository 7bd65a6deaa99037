// What a player's action came to: done, with how many, or refused, with the text id of the reason the screen
// shows. A refusal for want of goods also lists what is missing, so the screen can name each of them.
#pragma once

#include "platform/value/Variant.h"

#include <utility>

namespace data {

// The reasons an action is refused, as ids of the text table.
namespace reason {
constexpr int NOT_ENOUGH = 120202; // what a raise or a training lacks is in the shortfall; or none asked for
constexpr int NOTHING_TO_SELL = 130309;
constexpr int MATERIALS_SHORT = 130317; // a production: the short materials are in the shortfall
constexpr int SAVE_FAILED = 190200;
constexpr int GOLD_SHORT = 191900;
constexpr int STOCK_FULL = 191901; // the goods would pass the most a stock can hold
constexpr int PURSE_FULL = 191902; // the gold of a sale would pass the most the purse can hold
constexpr int NOT_FOR_SALE = 191903;
constexpr int NOT_BUILDABLE = 191904; // an unknown building, or one that cannot be raised any further
constexpr int NO_FALLEN_HERO = 191905;
constexpr int REVIVAL_SHOTS_SHORT = 210102;
} // namespace reason

class Outcome {
  public:
    static Outcome done(int count) { return Outcome(count, 0, {}); }
    // `shortfall`: one row per missing thing (its catalogue row with `missing`, how many are lacking).
    static Outcome refused(int reasonText, platform::VariantList shortfall = {}) {
        return Outcome(0, reasonText, std::move(shortfall));
    }

    bool isDone() const { return reasonText == 0; }
    explicit operator bool() const { return isDone(); }
    // How many units the action made, bought, sold or raised; 0 when refused.
    int count() const { return units; }
    // The text id of why it was refused; 0 when done.
    int reason() const { return reasonText; }
    const platform::VariantList &shortfall() const { return missing; }

  private:
    Outcome(int units, int reasonText, platform::VariantList missing)
        : units(units), reasonText(reasonText), missing(std::move(missing)) {}

    int units;
    int reasonText;
    platform::VariantList missing;
};

} // namespace data
