// The data modules' one list: the boot's order, the modules made after it, and the end of them all; a module
// added to the game gets its line in the list and its destroy call here.
#include "Classes/data/Modules.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/AmountCheck.h"
#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Game.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"

namespace data {

// The entries are callables, so building the list makes no module; each is made when its `make`
// runs. User comes first and also shows the chosen language, so the modules after it start with
// that language already set.
const std::vector<Modules::Module> &Modules::bootOrder() {
    static const std::vector<Module> modules = {
        {"User", [] { User::getInstance()->showChosenLanguage(); }}, {"Game", [] { Game::getInstance(); }},
        {"Task", [] { Task::getInstance(); }},         {"Achievement", [] { Achievement::getInstance(); }},
        {"Building", [] { Building::getInstance(); }}, {"Crusade", [] { Crusade::getInstance(); }},
        {"Item", [] { Item::getInstance(); }},         {"Monster", [] { Monster::getInstance(); }},
        {"Role", [] { Role::getInstance(); }},         {"Stage", [] { Stage::getInstance(); }},
        {"Talent", [] { Talent::getInstance(); }},     {"Board", [] { Board::getInstance(); }},
    };
    return modules;
}

const std::vector<Modules::Module> &Modules::afterBoot() {
    static const std::vector<Module> modules = {
        {"Guid", [] { Guid::getInstance(); }},
        {"Lang", [] { Lang::getInstance(); }},
    };
    return modules;
}

// Makes the modules one by one in list order on the calling thread. `made` hears each name only
// after that module's `make` has returned, and may be empty, as it is when makeAll() calls.
void Modules::makeBootModules(const std::function<void(const std::string &name)> &made) {
    // Before any module reads (and keeps) an amount.
    mendImpossibleAmounts(DBConnector::shared());
    for (const Module &m : bootOrder()) {
        m.make();
        if (made) made(m.name);
    }
}

void Modules::makeAll() {
    makeBootModules();
    for (const Module &m : afterBoot())
        m.make();
}

// Ranking is ended here although neither list makes it. Nothing should ask for a module once its
// turn has passed: for one held by ModuleInstance, such as Lang, getInstance() would simply make a
// new one.
void Modules::destroyAll() {
    Ranking::destroyInstance();
    Board::destoryInstance();
    Talent::destroyInstace();
    Guid::destroyInstance();
    Achievement::destroyInstance();
    Task::destroyInstance();
    Crusade::destroyInstance();
    Stage::destroyInstance();
    Monster::destroyInstance();
    Role::destoyInstance();
    Building::destroyInstance();
    Item::destroyInstance();
    // Lang's destructor also takes its translator off the layout reader, so a layout made later
    // does not bring Lang back through that callback.
    Lang::destroyInstance();
    Game::destroyInstance();
    User::destroyInstance();
    // The connector goes last because modules keep the raw pointer they took from it, as Lang does
    // in init(), and it must outlive them.
    DBConnector::destroyInstance();
}

} // namespace data
