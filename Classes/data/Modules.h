// Every data module of the game at once: dropped together when the save closes (a reset of the save, the end of
// a test or a benchmark run), so the next getInstance() of any module is a new start on the save as it is then.
#pragma once

namespace data {

class Modules {
  public:
    // Destroys every data module, those that use others first, then closes the save's connection. Jobs still
    // queued for the background worker hold modules: the caller lets them end first.
    static void destroyAll();
};

} // namespace data
