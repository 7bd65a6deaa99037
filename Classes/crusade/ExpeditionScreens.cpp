// The expedition's preparation panel in the manor and the boot's way onto the map.
#include "Classes/shell/ScreenRegistry.h"

void registerExpeditionScreens() {}
