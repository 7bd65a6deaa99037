// A list's rows built from the templates its layout draws: the templates kept by name, a row's body cloned
// from one, and the rows kept by id for the life of the screen, so a row keeps its place and its state while
// the list changes around it.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace screenkit {

class RowTemplates {
  public:
    // Keeps the widgets under `list` named in `names` (those it has, in that order).
    void keep(platform::Node *list, std::initializer_list<const char *> names);
    // The template of that name; null when the layout lacks it.
    platform::ui::Widget *find(const std::string &name) const;
    // A fresh copy of the template of that name; null when the layout lacks it.
    platform::NodePtr clone(const std::string &name) const;
    const std::vector<platform::ui::WidgetPtr> &all() const { return kept; }

  private:
    std::vector<platform::ui::WidgetPtr> kept;
};

// Adds a copy of `model` to `row` at its origin, sizes the row to it and returns the copy; null (and nothing
// added) when there is no model, as when the layout lacks the template.
platform::Node *cloneIntoRow(platform::Node *row, const platform::ui::Widget *model);
// Adds `body` (a fresh copy of a template) to `row` centred, sizes the row to it and returns it; null (and
// nothing added) when it is not a widget.
platform::ui::Widget *centreInRow(platform::Node *row, const platform::NodePtr &body);
// Takes `node` off the screen now and lets it go once the current touch or action has finished with it.
void removeLater(platform::Node *node);

// The rows of a list by id.
template <typename Row> class RowCache {
  public:
    // The row of `id`, made by `make` the first time it is asked for.
    template <typename Make> std::shared_ptr<Row> rowFor(int id, Make make) {
        std::shared_ptr<Row> &row = rows[id];
        if (!row) row = make();
        return row;
    }
    // Takes the row of `id` off the screen and forgets it.
    void forget(int id) {
        auto found = rows.find(id);
        if (found == rows.end()) return;
        removeLater(found->second.get());
        rows.erase(found);
    }
    // Forgets every row whose id `keep` refuses (the list no longer shows it), taking it off the screen.
    template <typename Keep> void keepOnly(Keep keep) {
        for (auto it = rows.begin(); it != rows.end();) {
            if (keep(it->first)) {
                ++it;
            } else {
                removeLater(it->second.get());
                it = rows.erase(it);
            }
        }
    }

  private:
    std::map<int, std::shared_ptr<Row>> rows;
};

} // namespace screenkit
