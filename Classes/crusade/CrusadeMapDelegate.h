// What a popup of the expedition map needs of the map under it: the popup manager, through which it opens the
// screens its buttons lead to.
#pragma once

class CrusadeMapPopupManager;

class CrusadeMapDelegate {
  public:
    virtual ~CrusadeMapDelegate() = default;
    virtual CrusadeMapPopupManager *getPopupManager() = 0;
};
