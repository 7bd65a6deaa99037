// A fresh save for one data-module test: a new writable directory, a resource root holding the shipped
// catalogue and the chosen fixture CSVs, the simulated clock and the shared random seed set, and every data
// module destroyed before and after, so no test sees another's rows, caches or listeners.
#pragma once

#include "tests/support/TempDir.h"

#include "Classes/core/Event.h"
#include "Classes/db/DBSqlite.h"

#include "platform/value/Variant.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

class TempSave {
  public:
    // What a static table gets when no chosen fixture set has its CSV; the text table (lang) is always shipped.
    enum class Fill {
        Empty,   // the shipped CSV's header alone: the table exists and holds no rows
        Shipped, // the whole shipped CSV
    };

    // The clock starts at this local time (the test process runs in UTC).
    static constexpr const char *START = "2015-06-01 08:30:00";

    // `fixtureSets` name folders under tests/fixtures/data/; a later set's CSV replaces an earlier one's.
    explicit TempSave(const std::vector<std::string> &fixtureSets = {}, Fill fill = Fill::Empty);
    ~TempSave();
    TempSave(const TempSave &) = delete;
    TempSave &operator=(const TempSave &) = delete;

    // Destroys every data module and closes the connection, keeping save.db: the next getInstance() is a
    // new start of the game on the same save.
    static void destroyModules();
    void restart() { destroyModules(); }

    // Replaces (or adds) one CSV of the resource root, for a test that changes the shipped data between starts.
    void writeCsv(const std::string &table, const std::string &text);
    void writeCatalogue(const std::string &xml);

    // The shared save.db connection (opening it if no module has).
    DBSqlite *db();
    // Every row of `table` in rowid order, as text: compares the save before and after an operation.
    std::string dump(const std::string &table);
    std::string dumpAll(const std::vector<std::string> &tables);
    int count(const std::string &sql);
    // Writes the player's stock of an item straight into the save (creating the items module if need be).
    void setStock(int iid, int amount);
    // Makes the writes that `when` picks fail, as a full disk or a broken file would: a trigger named `trigger`
    // aborts them (`when`: "BEFORE UPDATE ON user_item WHEN NEW.iid = 110104"). False when it could not be made.
    bool refuseWrites(const std::string &when, const std::string &trigger = "refuse");

    static int64_t epochOf(const std::string &localTime);
    void setNow(const std::string &localTime);
    void advance(int64_t seconds);
    int64_t now() const;

    const std::string &writableDir() const { return writable; }
    const std::string &resourceDir() const { return resources; }

  private:
    TempDir dir;
    std::string writable;
    std::string resources;
};

// Keeps a copy of every event an emitter dispatches, with its payload as a Variant (null for an event that
// carries none). Declare it after the TempSave, so it goes first.
class EventRecorder {
  public:
    struct Heard {
        std::string name;
        platform::Variant payload;
    };

    template <typename Payload> void listen(custom::Event *emitter, const custom::EventName<Payload> &event) {
        if constexpr (std::is_void_v<Payload>)
            emitter->addListener(event, [this, name = event.name()] { heard.push_back({name, platform::Variant()}); });
        else
            emitter->addListener(event, [this, name = event.name()](const Payload &payload) {
                heard.push_back({name, platform::Variant(payload)});
            });
    }

    int count(const std::string &name) const {
        int n = 0;
        for (const Heard &h : heard)
            n += h.name == name;
        return n;
    }
    // The payload of the last event of that name (null when none was heard).
    platform::Variant last(const std::string &name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->name == name) return it->payload;
        return platform::Variant();
    }

    std::vector<Heard> heard;
};

// The player's stock of an item, read through the items module as the screens read it.
int stock(int iid);

// The folder of the shipped Resources/sql and the fixture root.
std::string shippedSqlDir();
std::string fixturesDataDir();

} // namespace testing_support
