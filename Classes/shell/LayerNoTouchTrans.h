// The base of popups that must keep the manor from switching pages on a swipe while they are open.
#pragma once

class LayerNoTouchTrans {
  public:
    LayerNoTouchTrans();
    virtual ~LayerNoTouchTrans();
};
