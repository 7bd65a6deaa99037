// The exploration ranking on the web service: asks for the list, reports the player's exploration value,
// logs the device in, and tells the ranking screen when the list has arrived, when a name must be registered
// first, or when the service could not be reached or answered nonsense. Nothing of it is kept in save.db.
#pragma once

#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <string>

namespace data {

template <typename T> class ModuleInstance;

class Ranking : public custom::Event {
  public:
    static const custom::EventName<platform::VariantList> REQ_RANKINFO; // "reqRankInfo": the list stored
    static const custom::EventName<> REQ_REGISTER;                      // "reqRegister"
    // "reqRankFailed": one of the reasons below; the exchange has ended without a list.
    static const custom::EventName<int> REQ_FAILED;
    // DEVICE_ID_MALFORMED: the device id file beside the save holds no id; DEVICE_ID_UNWRITABLE: none can be
    // kept there. Either way the exchange cannot log in. NO_SERVICE: no address is set at all, so nothing was sent.
    enum FailReason {
        TRANSPORT = 1,
        BAD_REPLY = 2,
        REFUSED = 3,
        DEVICE_ID_MALFORMED = 4,
        DEVICE_ID_UNWRITABLE = 5,
        NO_SERVICE = 6
    };

    static Ranking *getInstance();
    static void destroyInstance();

    // Each starts a new exchange: replies of an earlier one still under way are dropped when they come. The
    // exchange then makes at most one login and one report of its own, so no pair of replies can loop.
    void reqExpRankInfo();
    void reqReportExpValue();
    void reqLogin();
    // Drops the replies of the exchange under way (the screen went away).
    void cancelRequests();
    // An area was cleared: reports the exploration value on its own when it has grown since the last report
    // the service accepted (read after the counts queued before), at most once a minute on the game's clock.
    void reportIfGrown();

    platform::Variant getUserRankInfo();
    platform::Variant getRankListInfo();
    int getRankType() const { return rankType; }
    void setRankType(int type) { rankType = type; }

    // The service address with `path` after it ("rank.php?ac=getRankList").
    static std::string urlOf(const std::string &path);
    // The file where the service's address is set (for the screen that says none is).
    static std::string settingsFile();
    // Registers the player's name for this device: `replied` hears the reply's body; `failed` hears that
    // nothing could be sent (no address or device id) or that the service could not be reached.
    static void registerName(const std::string &name, std::function<void(std::string)> replied,
                             std::function<void()> failed);

    // A reply body as the game reads it. False when it is not JSON, nests deeper than a reply does or carries
    // no code. With code 0 `list` says whether the body held a whole list; `rows` are the list rows that passed
    // the checks (rank, name, value, uid as texts; control characters taken out of name and value),
    // `userRank` and `userUid` the player's own place.
    struct Reply {
        long long code = 0;
        bool list = false;
        platform::VariantList rows;
        int userRank = 0;
        std::string userUid;
    };
    static bool readReply(const std::string &body, Reply &reply);
    // The "code" of a reply body as the service sent it (number or text; null when the body is no JSON object).
    static platform::Variant codeOfReply(const std::string &body);

  private:
    friend class ModuleInstance<Ranking>;
    Ranking();
    ~Ranking() override;
    void init() {}

    struct Chain {
        unsigned id = 0;
        int logins = 0;
        int reports = 0;
        int value = 0;      // the value the report of this chain sent
        bool quiet = false; // a report on its own: no list follows, and a refusal waits for the next occasion
    };
    // Whether `value` is worth a report now; a report that is due marks the minute as used.
    bool reportDue(int value);
    void askList(Chain chain);
    void report(Chain chain);
    void login(Chain chain);
    void post(const Chain &chain, const std::string &path, const platform::VariantMap &params,
              void (Ranking::*handler)(Chain, const std::string &));
    void reqExpRankCallback(Chain chain, const std::string &body);
    void reqReportExpValueCallback(Chain chain, const std::string &body);
    void reqLoginCallback(Chain chain, const std::string &body);
    Chain newChain();
    void fail(int reason);

    platform::VariantMap userRankInfo;
    platform::VariantList rankList;
    int rankType = 0;
    unsigned chainId = 0;
    // The last value the service accepted from this game (0: nothing explored to tell yet), and when a report
    // was last sent.
    int accepted = 0;
    long long lastReport = 0;
    bool reported = false;
    // Replies hold a weak reference: once the module is gone (a reset of the save), they find nothing.
    std::shared_ptr<Ranking *> alive;
};

} // namespace data
