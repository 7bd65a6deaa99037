// Swiping is frozen for the popup's whole life.
#include "Classes/shell/LayerNoTouchTrans.h"

#include "Classes/manor/Manor.h"

LayerNoTouchTrans::LayerNoTouchTrans() {
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->setTouchChangeEnable(false);
}

LayerNoTouchTrans::~LayerNoTouchTrans() {
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->setTouchChangeEnable(true);
}
