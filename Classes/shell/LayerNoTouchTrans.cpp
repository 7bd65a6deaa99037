// Swiping is frozen for the popup's whole life.
#include "Classes/shell/LayerNoTouchTrans.h"

#include "Classes/shell/Navigator.h"

LayerNoTouchTrans::LayerNoTouchTrans() { Navigator::setManorSwipes(false); }

LayerNoTouchTrans::~LayerNoTouchTrans() { Navigator::setManorSwipes(true); }
