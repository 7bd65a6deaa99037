// Turns what a step on the expedition map brought (the expedition module's events) into what the player sees:
// a battle, a field question, a finished shelter on the map, fog lifting, the header's counters.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/scene/Node.h"
#include "platform/value/Variant.h"

#include <memory>

class CrusadeMap;

class CrusadeMapEventManager : public platform::Node, public LayerBase {
  public:
    static constexpr float REACTION_DELAY = 0.6f;

    static std::shared_ptr<CrusadeMapEventManager> createWithTarget(CrusadeMap *map);
    ~CrusadeMapEventManager() override;

    void onEncounter(const platform::Variant &payload);
    void onEnterField(const platform::VariantMap &payload);
    void onEnterShelter();
    void onFogClear(const platform::VariantList &cells);

    const platform::Variant &getEncounter() const { return encounter; }
    const platform::VariantMap &getFieldEntered() const { return fieldEntered; }

    // LayerBase
    void removeSelf() override { removeFromParent(); }
    void updateProperty() override {}

  private:
    void listen();

    CrusadeMap *map = nullptr;
    platform::Variant encounter;
    platform::VariantMap fieldEntered;
};
