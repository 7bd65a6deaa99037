// The map's listener on the expedition module and the stock of the manor.
#include "Classes/crusade/CrusadeMapEventManager.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/MapBattleExits.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/shell/ScreenKit.h"
#include "platform/scene/Actions.h"

using screenkit::get;

// The map pointer is set before the listeners are registered, because nearly every callback goes
// through it without a null check. It is a plain pointer back to the map, which itself holds this
// manager by shared pointer.
std::shared_ptr<CrusadeMapEventManager> CrusadeMapEventManager::createWithTarget(CrusadeMap *map) {
    auto manager = std::make_shared<CrusadeMapEventManager>();
    manager->map = map;
    manager->listen();
    return manager;
}

// The registered callbacks capture this manager as a bare pointer, so the pool has to be cleared
// before the object is gone; a callback left behind would run on freed memory.
CrusadeMapEventManager::~CrusadeMapEventManager() { clearEventPool(); }

void CrusadeMapEventManager::listen() {
    data::Crusade *crusade = data::Crusade::getInstance();
    auto on = [this, crusade](const auto &event, auto listener) {
        addEventPool(crusade->addListener(event, std::move(listener)), crusade);
    };
    on(data::Crusade::ENCOUNTER, [this](const platform::Variant &monster) { onEncounter(monster); });
    on(data::Crusade::FIELD_ENTER, [this](const platform::Variant &field) { onEnterField(field.asMap()); });
    on(data::Crusade::FIELD_CLEAR, [] {});
    on(data::Crusade::ACE, [this](const platform::VariantMap &loss) { map->playerAce(loss); });
    on(data::Crusade::NOTHING_HAPPEN, [this] { map->moveNothingHappen(); });
    on(data::Crusade::SHELTER_DROP, [this] { onEnterShelter(); });
    on(data::Crusade::FOG_CLEAR, [this](const platform::VariantList &cells) { onFogClear(cells); });
    on(data::Crusade::PACKAGE_CHANGE, [this] { map->onPackageChange(); });
    data::Item *item = data::Item::getInstance();
    addEventPool(item->addListener(data::Item::USER_ITEM_CHANGE,
                                   [this](const platform::VariantMap &change) { map->onItemChange(change); }),
                 item);
}

void CrusadeMapEventManager::onEncounter(const platform::Variant &payload) {
    map->setTouchEnabled(false);
    map->setLeaving(true);
    encounter = payload;
    map->playWow();
    runAction(platform::Sequence::create(
        platform::DelayTime::create(REACTION_DELAY), platform::CallFunc::create([this] {
            // The party may have gone home in the moment before the fight (the go-home question was answered as the
            // monster showed up): a fight at the manor would leave its spoils, or its dead, at home.
            if (get(data::Crusade::getInstance()->getUserCrusade().asMap(), "depart").asInt() != 1) return;
            Navigator::toBattle(encounter.asMap(), map_battle::exits());
        })));
}

void CrusadeMapEventManager::onEnterField(const platform::VariantMap &payload) {
    fieldEntered = payload;
    runAction(
        platform::Sequence::create(platform::DelayTime::create(REACTION_DELAY), platform::CallFunc::create([this] {
                                       // The portal is tested before the visit mark, so it leads
                                       // to the manor whatever "visit" holds.
                                       if (get(fieldEntered, "type").asInt() == CrusadeMapPopupManager::HOME_PORTAL) {
                                           // The step itself already ended the expedition.
                                           CrusadeMap::leaveToManor();
                                           return;
                                       }
                                       // A field with visit 1 opens no choice, and the party
                                       // simply stands on it.
                                       if (get(fieldEntered, "visit").asInt() != 1)
                                           map->getPopupManager()->showEnterChoice(fieldEntered);
                                   })));
}

void CrusadeMapEventManager::onEnterShelter() {
    // The event's own data is not used; the shelter's position is read from the module's current
    // field.
    const platform::VariantMap cell = data::Crusade::getInstance()->fieldView().asMap();
    map->onShelterDone(get(cell, "x").asInt(), get(cell, "y").asInt());
    // The shelter's lesson, once its spoils are closed (not only when the map is opened on a shelter).
    map->getPopupManager()->showShelter([m = map] { m->showShelterLesson(); });
}

void CrusadeMapEventManager::onFogClear(const platform::VariantList &cells) { map->onFogClear(cells); }
