// Drops every data module and the save's connection; a module added to the game gets its destroy call here.
#include "Classes/data/Modules.h"

#include "Classes/data/Achievement.h"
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
    Lang::destroyInstance();
    Game::destroyInstance();
    User::destroyInstance();
    DBConnector::destroyInstance();
}

} // namespace data
