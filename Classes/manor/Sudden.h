// The popup of a sudden event on the manor: what happened, and the choice to accept (paying or risking what the
// event names) or to refuse. The task module decides and records the outcome; this popup only asks.
#pragma once

#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>

class Sudden : public platform::ui::Layout {
  public:
    // `taskMap`: the task row with `tid` and its `sudden` map (whose `item` is the named item's row).
    static std::shared_ptr<Sudden> create(const platform::VariantMap &taskMap);

    void confirmExe();
    void cancelExe();

  private:
    bool init(const platform::VariantMap &taskMap);
    int tid() const;
    void close();

    platform::VariantMap task;
    platform::NodePtr layout;
    // Set by the first answer: a second tap before the popup is gone asks the task module nothing.
    bool answered = false;
};
