// The gold the player earned, by where it came from, counted one bot move at a time from the save: minting
// from the mint's count of presses times the coins a press gives; the spoils from the gold that left the
// expedition's pack and spoils for the purse; a sale where the purse rose as the goods in stock fell; the
// gain of the time away as the game comes back; the rest (tasks' rewards...) as other.
#pragma once

#include <string>

class SaveCheck;

class Income {
  public:
    enum Source { Sales, Spoils, Gain, Other };
    // Where a rise of the purse that is no mint, no spoils and no sale came from.
    enum Context { Playing, Returning };

    struct Purse {
        long long gold = 0;
        long long carried = 0; // gold in the expedition's pack and spoils, not the player's yet
        long long goods = 0;   // everything else in stock
        long long presses = 0; // the mint's counter
        long long perPress = 0;
    };
    static Purse read(SaveCheck &save);

    // The move took the purse from `before` to `after`.
    void add(const Purse &before, const Purse &after, Context context);

    long long mint() const { return mint_; }
    long long from(Source s) const { return by_[s]; }
    long long total() const { return mint_ + by_[Sales] + by_[Spoils] + by_[Gain] + by_[Other]; }
    // Minting's part of all the gold earned (0 before any).
    double mintShare() const { return total() > 0 ? static_cast<double>(mint_) / static_cast<double>(total()) : 0; }
    // {"mint": .., "sales": .., "spoils": .., "gain": .., "other": ..}
    std::string json() const;

  private:
    long long mint_ = 0;
    long long by_[4] = {0, 0, 0, 0};
};
