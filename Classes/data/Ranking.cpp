// Every member of a reply is checked for its type before it is read; a reply that is not what the service
// sends ends the exchange with BAD_REPLY and changes nothing stored.
#include "Classes/data/Ranking.h"

#include "Classes/core/String.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/ModuleInstance.h"
#include "Classes/net/Client.h"
#include "Classes/net/ServiceSettings.h"
#include "platform/base/Clock.h"
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <cstdlib>

namespace data {

// Runs each talk with the ranking service as a chain of posts, where the reply to one step decides
// the next: a list request may lead to a login or a report, and both lead back to the list. A
// Chain value travels with every post and counts the logins and reports made, while chainId in the
// module names the newest exchange, so a reply with an older id is dropped. An exchange ends in
// one of three events: the list, the call to register a name, or a failure with its reason. The
// quiet report sent after an area is cleared ends without a list.
const custom::EventName<platform::VariantList> Ranking::REQ_RANKINFO{"reqRankInfo"};
const custom::EventName<> Ranking::REQ_REGISTER{"reqRegister"};
const custom::EventName<int> Ranking::REQ_FAILED{"reqRankFailed"};

namespace {

ModuleInstance<Ranking> instance;

// A grown value is reported at most once in this many seconds of the game's clock.
constexpr long long REPORT_EVERY_SECONDS = 60;

// The exploration value the ranking lists: the counter of areas cleared.
int exploredValue() { return Achievement::getInstance()->getCounterAmountByCid(110202); }

// Texts longer than this in a list row are not a player's name or number: the row is skipped.
constexpr std::size_t MAX_FIELD_BYTES = 256;

using platform::Variant;

// The reply's "code", an integer or an integer written as decimal text; false when there is none.
bool replyCode(const Variant &doc, long long &code) {
    // A code written as text may have a leading minus and then digits only: "110101" passes, while
    // "-", "12a" and an empty text do not. The limit of 18 characters keeps the number within a
    // long long, so atoll cannot overflow.
    if (!doc.isMap()) return false;
    const Variant &v = doc.get("code");
    if (v.type() == Variant::Type::Int) {
        code = v.asInt();
        return true;
    }
    if (!v.isString()) return false;
    const std::string text = v.asString();
    if (text.empty() || text.size() > 18) return false;
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    code = std::atoll(text.c_str());
    return true;
}

// Writes `out` only when the member is a text within the limit; on false the caller's string is as
// it was.
bool shortString(const Variant &object, const char *name, std::string &out) {
    const Variant &v = object.get(name);
    if (!v.isString() || v.asString().size() > MAX_FIELD_BYTES) return false;
    out = v.asString();
    return true;
}

// Stricter than replyCode: a rank sent as decimal text does not pass.
bool isInt(const Variant &v) { return v.type() == Variant::Type::Int; }

// The codes the callbacks tell apart. Any other code ends an exchange as REFUSED, unless its
// report was quiet.
enum : long long { OK = 0, NOT_LOGGED_IN = 110101, NO_NAME = 110107, NO_VALUE = 112001 };

} // namespace

Ranking *Ranking::getInstance() { return instance.get(); }
void Ranking::destroyInstance() { instance.destroy(); }

// `alive` boxes the raw pointer without owning the module. Handlers keep weak copies of it, which
// no longer lock once the module and its box are gone.
Ranking::Ranking() : alive(std::make_shared<Ranking *>(this)) {}
Ranking::~Ranking() = default;

// An empty base gives an empty result and not a bare path, because post() and registerName() take
// an empty address as the sign to send nothing.
std::string Ranking::urlOf(const std::string &path) {
    const std::string base = web::ServiceSettings::serviceBaseUrl();
    return base.empty() ? "" : base + path;
}

platform::Variant Ranking::codeOfReply(const std::string &body) { return web::Client::parseReply(body).get("code"); }

std::string Ranking::settingsFile() { return web::ServiceSettings::settingsFile(); }

// Stands outside the chains, so neither cancelRequests() nor a new exchange drops its reply.
// Without `replied` nothing is sent and `failed` is not called either.
void Ranking::registerName(const std::string &name, std::function<void(std::string)> replied,
                           std::function<void()> failed) {
    if (!replied) return;
    const std::string url = urlOf("user.php?ac=createUserRole");
    const std::string device = web::ServiceSettings::deviceId();
    if (url.empty() || device.empty()) {
        if (failed) failed();
        return;
    }
    auto client = web::Client::sendAndReceive(
        url, {{"name", platform::Variant(name)}, {"device", platform::Variant(device)}}, std::move(replied));
    if (failed)
        client->addListener(web::Client::ERR, [failed = std::move(failed)] { failed(); });
}

platform::Variant Ranking::getUserRankInfo() { return platform::Variant(userRankInfo); }
platform::Variant Ranking::getRankListInfo() { return platform::Variant(rankList); }

// Raising the id is what cuts off the earlier exchange: the replies still to come carry the old
// number and fail the comparison in post().
Ranking::Chain Ranking::newChain() { return Chain{++chainId, 0, 0}; }

// No chain carries the new number yet, so whatever is under way goes unheard. The requests
// themselves are not stopped, and a report may still reach the service.
void Ranking::cancelRequests() { ++chainId; }

void Ranking::reqExpRankInfo() { askList(newChain()); }
void Ranking::reqReportExpValue() { report(newChain()); }
void Ranking::reqLogin() { login(newChain()); }

bool Ranking::reportDue(int value) {
    const long long now = platform::Clock::now();
    // With 40 accepted and a report sent 30 seconds ago, a value of 43 has to wait; at 60 seconds
    // it is due. `accepted` starts at 0, so a value of 0 is not due. The minute is used up by the
    // attempt, whether or not the service then takes the value.
    if (value <= accepted || (reported && now - lastReport < REPORT_EVERY_SECONDS)) return false;
    reported = true;
    lastReport = now;
    return true;
}

void Ranking::reportIfGrown() {
    std::weak_ptr<Ranking *> self = alive;
    // Behind the counts queued before, so the value read is the one that has just grown.
    platform::TaskPool::getInstance()->enqueueSerial(
        [] {},
        [self] {
            std::shared_ptr<Ranking *> module = self.lock();
            if (!module) return;
            Ranking *ranking = *module;
            if (!ranking->reportDue(exploredValue())) return;
            // Borrows the current id and does not raise it, so a list the screen is waiting for
            // still arrives. If a new exchange starts first, the reply to this report is dropped
            // and `accepted` stays as it was.
            Chain chain{ranking->chainId, 0, 0, 0, true};
            ranking->report(chain);
        });
}

void Ranking::askList(Chain chain) {
    post(chain, "rank.php?ac=getRankList", {{"type", platform::Variant("explore")}}, &Ranking::reqExpRankCallback);
}

void Ranking::report(Chain chain) {
    ++chain.reports;
    // The value is kept in the chain because the counter may grow before the reply comes; the
    // callback must note what was sent.
    chain.value = exploredValue();
    post(chain, "rank.php?ac=addExplore", {{"value", platform::Variant(chain.value)}},
         &Ranking::reqReportExpValueCallback);
}

void Ranking::login(Chain chain) {
    ++chain.logins;
    web::ServiceSettings::Trouble trouble = web::ServiceSettings::Trouble::NONE;
    const std::string device = web::ServiceSettings::deviceId(&trouble);
    if (device.empty()) {
        // Ends the exchange before anything is posted, since a login has only the device id to
        // offer. Any trouble other than a malformed id is told as unwritable.
        fail(trouble == web::ServiceSettings::Trouble::MALFORMED ? DEVICE_ID_MALFORMED : DEVICE_ID_UNWRITABLE);
        return;
    }
    post(chain, "user.php?ac=login", {{"device", platform::Variant(device)}}, &Ranking::reqLoginCallback);
}

// Sends one step of an exchange. The chain is captured by value, so its counts come back with the
// reply to `handler`, the step that decides what follows.
void Ranking::post(const Chain &chain, const std::string &path, const platform::VariantMap &params,
                   void (Ranking::*handler)(Chain, const std::string &)) {
    const std::string url = urlOf(path);
    if (url.empty()) {
        fail(NO_SERVICE);
        return;
    }
    std::weak_ptr<Ranking *> self = alive;
    // Only the newest exchange of a living module hears its replies.
    auto current = [self, id = chain.id]() -> Ranking * {
        std::shared_ptr<Ranking *> module = self.lock();
        return module && (*module)->chainId == id ? *module : nullptr;
    };
    auto client = web::Client::sendAndReceive(url, params, [current, chain, handler](std::string body) {
        if (Ranking *module = current()) (module->*handler)(chain, body);
    });
    client->addListener(web::Client::ERR, [current](const std::string &) {
        if (Ranking *module = current()) module->fail(TRANSPORT);
    });
}

// Only tells the listeners. The exchange ends because the caller posts nothing after it, and
// chainId stays the same.
void Ranking::fail(int reason) { dispatch(REQ_FAILED, reason); }

bool Ranking::readReply(const std::string &body, Reply &reply) {
    reply = Reply{};
    const Variant doc = web::Client::parseReply(body);
    if (!replyCode(doc, reply.code)) return false;
    if (reply.code != OK) return true;
    const Variant &d = doc.get("data");
    const Variant &list = d.get("rankList");
    const Variant &userRank = d.get("userRank");
    // Still true, with `list` left false: replies to a login or a report need only the code. The
    // callback that asked for a list checks `list` itself.
    if (!d.isMap() || !list.isList() || !isInt(userRank) || !shortString(d, "userUid", reply.userUid)) return true;
    for (const Variant &e : list.asList()) {
        if (!e.isMap()) continue;
        const Variant &rank = e.get("rank");
        std::string name, value, uid;
        // A bad row is skipped and the rest of the list is kept.
        if (!isInt(rank) || !shortString(e, "name", name) || !shortString(e, "value", value) ||
            !shortString(e, "uid", uid))
            continue;
        // Names and values are drawn as they come: a newline or a control character of the service's must not
        // break the row.
        reply.rows.push_back(Variant(platform::VariantMap{{"rank", Variant(std::to_string(rank.asInt()))},
                                                          {"name", Variant(webdevlib::withoutControls(name))},
                                                          {"value", Variant(webdevlib::withoutControls(value))},
                                                          {"uid", Variant(uid)}}));
    }
    reply.userRank = userRank.asInt();
    reply.list = true;
    return true;
}

void Ranking::reqExpRankCallback(Chain chain, const std::string &body) {
    Reply reply;
    if (!readReply(body, reply)) {
        fail(BAD_REPLY);
        return;
    }
    switch (reply.code) {
    case OK: {
        if (!reply.list) break;
        // The player has explored more since the service last took the value: report it, then ask again.
        if (chain.reports == 0 && reportDue(exploredValue())) {
            report(chain);
            return;
        }
        rankList = std::move(reply.rows);
        userRankInfo["userExpRank"] = platform::Variant(reply.userRank);
        userRankInfo["userUid"] = platform::Variant(reply.userUid);
        // Sent last, so a listener that calls the getters finds the new list and the player's new
        // place.
        dispatch(REQ_RANKINFO, rankList);
        return;
    }
    case NOT_LOGGED_IN:
        if (chain.logins == 0) {
            login(chain);
            return;
        }
        // Still not logged in after this chain's one login: another try could go round without
        // end.
        fail(REFUSED);
        return;
    case NO_NAME:
        dispatch(REQ_REGISTER);
        return;
    case NO_VALUE:
        if (chain.reports == 0) {
            report(chain);
            return;
        }
        fail(REFUSED);
        return;
    default:
        fail(REFUSED);
        return;
    }
    // Reached only by the break above: code 0 without a whole list.
    fail(BAD_REPLY);
}

void Ranking::reqReportExpValueCallback(Chain chain, const std::string &body) {
    Reply reply;
    if (!readReply(body, reply)) {
        fail(BAD_REPLY);
        return;
    }
    const long long code = reply.code;
    // If 43 was sent and the counter has since reached 45, 43 is noted and 45 remains to be
    // reported. The larger of the two is kept, so a late reply cannot lower it. This comes before
    // the quiet return, as quiet reports count too.
    if (code == OK) accepted = std::max(accepted, chain.value);
    if (chain.quiet) return; // nobody waits for a list; a refusal is retried at the next occasion
    if (code == OK) {
        askList(chain);
    } else if (code == NOT_LOGGED_IN && chain.logins == 0) {
        login(chain);
    } else if (code == NO_NAME) {
        dispatch(REQ_REGISTER);
    } else {
        fail(REFUSED);
    }
}

// A login goes on to the list, whichever step had asked for it; if the service still wants a
// value, the list's reply says so.
void Ranking::reqLoginCallback(Chain chain, const std::string &body) {
    Reply reply;
    if (!readReply(body, reply)) {
        fail(BAD_REPLY);
        return;
    }
    const long long code = reply.code;
    if (code == OK)
        askList(chain);
    else if (code == NO_NAME)
        dispatch(REQ_REGISTER);
    else
        fail(REFUSED);
}

} // namespace data
