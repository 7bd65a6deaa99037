// Every data module of the game at once: the one list of them and of the order the boot brings them up in,
// and their end together when the save closes (a reset of the save, the end of a test or a benchmark run), so
// the next getInstance() of any module is a new start on the save as it is then. The boot, the tests and the
// benchmarks all use this list; a module added to the game gets its line here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace data {

class Modules {
  public:
    struct Module {
        const char *name;
        // Makes the module (getInstance()): brings its tables up to the shipped catalogue.
        void (*make)();
    };

    // The modules the boot makes, in order: later ones read the tables of earlier ones.
    static const std::vector<Module> &bootOrder();
    // Modules made on first use once the boot is over (the tutorial's progress, the text table).
    static const std::vector<Module> &afterBoot();
    // Makes the boot's modules in order on the calling thread, telling `made` each name as it comes up.
    static void makeBootModules(const std::function<void(const std::string &name)> &made = nullptr);
    // The boot's modules, then those made after it: every module the game has.
    static void makeAll();

    // Destroys every data module, those that use others first, then closes the save's connection. Jobs still
    // queued for the background worker hold modules: the caller lets them end first.
    static void destroyAll();
};

} // namespace data
