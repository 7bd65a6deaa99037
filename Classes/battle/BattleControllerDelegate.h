// What the battle screen and its popups ask of the battle controller.
#pragma once

class BattleControllerDelegate {
  public:
    virtual ~BattleControllerDelegate() = default;
    virtual void onSureInBuildClearup() = 0;
    virtual void onExitFromSettlement() = 0;
    virtual void onSureInEnterChoice() = 0;
    virtual void onQuitInEnterChoice() = 0;
    virtual void onTouchBreadBtn() = 0;
    virtual void onPressedAutoBattleBtn() = 0;
};
