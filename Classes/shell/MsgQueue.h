// The little list that paces the tips and the board: entries go in at the front and the front one is taken
// next, so the newest waiting message is shown first.
#pragma once

#include "platform/value/Variant.h"

#include <vector>

class MsgQueue {
  public:
    // At `index`, or at the front when `index` is past the end.
    void add(const platform::Variant &v, int index);
    // Removes and returns the entry at `index` (a null Variant when there is none).
    platform::Variant del(int index);
    int size() const { return static_cast<int>(entries.size()); }
    void clear() { entries.clear(); }
    void lock() { locked = true; }
    void unlock() { locked = false; }
    bool isLock() const { return locked; }

  private:
    std::vector<platform::Variant> entries;
    bool locked = false;
};
