// The manor's settings, hero, talent and achievement panels and the sudden-event popup.
#include "Classes/manor/Achievement.h"
#include "Classes/manor/HeroLayer.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorScreens.h"
#include "Classes/manor/Settings.h"
#include "Classes/manor/Sudden.h"
#include "Classes/manor/Talent.h"

// Hands the manor its makers for four panels and the sudden-event popup; nothing is built until
// Manor calls one. It must run before the first manor is made, since a resumed lesson can open the
// hero panel during Manor's init.
void registerManorExtraScreens() {
    Manor::registerPanel(Manor::SETTINGS, [] { return platform::NodePtr(Settings::create()); });
    Manor::registerPanel(Manor::HERO, [] { return platform::NodePtr(HeroLayer::create()); });
    Manor::registerPanel(Manor::TALENT, [] { return platform::NodePtr(Talent::create()); });
    Manor::registerPanel(Manor::ACHIEVEMENT, [] { return platform::NodePtr(Achievement::create()); });
    Manor::registerSudden([](const platform::VariantMap &sudden) { return platform::NodePtr(Sudden::create(sudden)); });
}
