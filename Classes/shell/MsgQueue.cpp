// Front insertion and removal by position.
#include "Classes/shell/MsgQueue.h"

// Keeps waiting entries in a vector: a bad index inserts at the front but removes nothing, while
// one equal to the size appends.
void MsgQueue::add(const platform::Variant &v, int index) {
    if (index < 0 || index > size()) index = 0;
    entries.insert(entries.begin() + index, v);
}

platform::Variant MsgQueue::del(int index) {
    if (index < 0 || index >= size()) return platform::Variant();
    platform::Variant v = entries[static_cast<std::size_t>(index)];
    entries.erase(entries.begin() + index);
    return v;
}
