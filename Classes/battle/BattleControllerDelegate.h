// What the battle screen's controls ask of the battle controller.
#pragma once

class BattleControllerDelegate {
  public:
    virtual ~BattleControllerDelegate() = default;
    virtual void onTouchBreadBtn() = 0;
    virtual void onPressedAutoBattleBtn() = 0;
};
