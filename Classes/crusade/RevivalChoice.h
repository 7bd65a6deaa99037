// The revival popup of the cemetery: one fallen hero of the chosen kind lives again against revival shots,
// or is buried for good against a badge. Legendary heroes cannot be buried; the popup says so.
#pragma once

#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>

class Cemetery;

class RevivalChoice : public platform::ui::Layout {
  public:
    static std::shared_ptr<RevivalChoice> create(const platform::VariantMap &heroRow);
    void setOwner(Cemetery *cemetery) { owner = cemetery; }
    // The heroes whose burial the popup does not offer.
    static bool canBeBuried(int rid);

  private:
    bool init(const platform::VariantMap &heroRow);
    void revivalReal();
    void buryReal();
    void close();

    platform::VariantMap hero;
    Cemetery *owner = nullptr;
};
