// The question shown when the party steps onto a field: its name and greeting, "enter" and "leave". A field
// whose keys are missing shows the question without the enter button and names the keys it needs.
#pragma once

#include "Classes/crusade/CrusadeMapDelegate.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>

class EnterChoicePop : public platform::ui::Layout {
  public:
    static std::shared_ptr<EnterChoicePop> create(const platform::VariantMap &field);
    void setCrusadeMapDelegate(CrusadeMapDelegate *d) { delegate = d; }
    const platform::VariantMap &getField() const { return field; }
    void close();

  private:
    void init();
    void enter();
    // "需要钥匙: ..." with every key the field asks for and how many.
    static std::string neededKeys(int fid);

    platform::VariantMap field;
    CrusadeMapDelegate *delegate = nullptr;
    platform::Node *root = nullptr;
};
