// The expedition's preparation panel in the manor.
#include "Classes/crusade/ExpeditionScreens.h"

#include "Classes/crusade/VentureLayer.h"
#include "Classes/manor/Manor.h"

void registerExpeditionScreens() {
    Manor::registerPanel(Manor::VENTURE, [] { return VentureLayer::create(); });
}
