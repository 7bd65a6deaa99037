// Each request: the action from the query, the fields from the form body (each exactly once), the checks of
// every field, one store operation, one JSON reply. Results travel as "code" in a 200 reply, as the game
// expects; only an unknown path (404) and an oversized body (413) use the HTTP status.
#include "RankService.h"

#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstring>
#include <random>

namespace rank {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void key(Writer &w, const char *k) { w.Key(k); }
// The length is passed explicitly, so a zero byte inside the text is escaped as part of it instead
// of ending it.
void str(Writer &w, const std::string &s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

std::string codeOnly(int code) {
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    key(w, "code");
    w.Int(code);
    w.EndObject();
    return b.GetString();
}

// A failure carries only its code, with no "data" object. Login passes a null name, which leaves
// the "name" key out; createUserRole passes the name just registered.
std::string withUid(int code, const LoginResult &r, const std::string *name) {
    if (code != OK) return codeOnly(code);
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    key(w, "code");
    w.Int(code);
    key(w, "data");
    w.StartObject();
    key(w, "uid");
    str(w, r.uid);
    if (name) {
        key(w, "name");
        str(w, *name);
    }
    w.EndObject();
    w.EndObject();
    return b.GetString();
}

std::string rankList(const RankListResult &r) {
    if (r.code != OK) return codeOnly(r.code);
    rapidjson::StringBuffer b;
    Writer w(b);
    w.StartObject();
    key(w, "code");
    w.Int(0);
    key(w, "data");
    w.StartObject();
    key(w, "rankList");
    w.StartArray();
    for (const RankRow &row : r.rows) {
        w.StartObject();
        key(w, "rank");
        w.Int64(row.rank);
        key(w, "name");
        str(w, row.name);
        key(w, "value");
        // The value is sent as a JSON string while the rank is a number; a client that parses the
        // reply depends on these types.
        str(w, std::to_string(row.value));
        key(w, "uid");
        str(w, row.uid);
        w.EndObject();
    }
    w.EndArray();
    // The caller's own rank and uid stand beside the array, not in it, and are written even when
    // the list has no rows.
    key(w, "userRank");
    w.Int64(r.userRank);
    key(w, "userUid");
    str(w, r.userUid);
    w.EndObject();
    w.EndObject();
    return b.GetString();
}

// The value of the "sid" cookie, or "".
std::string sessionOf(const httplib::Request &req) {
    // A request without the header gives an empty string, so the loop does not run and the result
    // is "no session".
    const std::string cookies = req.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < cookies.size()) {
        // Cuts out one pair at a time. In "a=1; sid=..." the first pair ends at 3, the next starts
        // at 4 as " sid=...", and its leading space is removed before the name is compared.
        std::size_t end = cookies.find(';', at);
        if (end == std::string::npos) end = cookies.size();
        std::string pair = cookies.substr(at, end - at);
        const std::size_t first = pair.find_first_not_of(' ');
        if (first != std::string::npos) pair.erase(0, first);
        if (pair.rfind("sid=", 0) == 0) {
            // The first "sid" pair decides: a malformed one ends the search even if a good one
            // follows.
            std::string sid = pair.substr(4);
            // Our ids are 32 hex digits; anything else is no session.
            if (sid.size() != 32 || sid.find_first_not_of("0123456789abcdef") != std::string::npos) return "";
            return sid;
        }
        at = end + 1;
    }
    return "";
}

// Sent after a successful login or registration. HttpOnly keeps the id from page scripts, and
// Max-Age makes the browser drop it after SESSION_SECONDS.
void setSession(httplib::Response &res, const std::string &sid) {
    res.set_header("Set-Cookie", "sid=" + sid + "; Path=/; HttpOnly; Max-Age=" + std::to_string(SESSION_SECONDS));
}

// The form field, present exactly once.
bool field(const httplib::Params &form, const char *name, std::string &out) {
    // A repeated field is refused like a missing one, so no choice between two values is ever
    // made. On failure `out` keeps its old content.
    if (form.count(name) != 1) return false;
    out = form.find(name)->second;
    return true;
}

// The action, from the request line's query alone: the library also merges a form body's fields into the
// request's parameters, where a body could name an action of its own.
std::string actionOf(const httplib::Request &req) {
    const std::size_t query = req.target.find('?');
    // No query means an empty action, which matches no branch in routes() and ends as a 404.
    if (query == std::string::npos) return "";
    httplib::Params params;
    httplib::detail::parse_query_text(req.target.substr(query + 1), params);
    std::string action;
    return field(params, "ac", action) ? action : "";
}

// Next code point of valid UTF-8 (no overlongs, no surrogates), or -1.
long nextCodePoint(const std::string &s, std::size_t &i) {
    // The caller must make sure that i is below s.size(). The lead byte's high bits tell how many
    // continuation bytes follow, and its low bits start the code point.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    long cp;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // Reached by a stray continuation byte (0x80 to 0xBF) and by lead bytes from 0xF8 up.
        return -1;
    }
    // The last byte needed is at i + extra. A three-byte lead at 0 in a two-byte string gives 0 +
    // 2 >= 2 and is refused before any read past the end.
    if (i + extra >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: E4 B8 AD starts as 0x4, becomes 0x138, then
        // 0x4E2D.
        cp = (cp << 6) | (n & 0x3F);
    }
    static const long minimum[] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by the number of continuation bytes and holds the smallest value that
    // needs them. C0 AF decodes to 0x2F, below 0x80, so this second spelling of "/" is refused.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    // The index moves only on success; after -1 the caller must stop, or it would read the same
    // byte forever.
    i += extra + 1;
    return cp;
}

} // namespace

bool validName(const std::string &name) {
    // A cheap cap in bytes before decoding: 12 characters of at most 4 bytes each.
    if (name.empty() || name.size() > 12 * 4) return false;
    int count = 0;
    for (std::size_t i = 0; i < name.size();) {
        const long cp = nextCodePoint(name, i);
        const bool allowed = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
                             cp == '_' || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF);
        // Malformed UTF-8 arrives as -1, which fits no allowed range, so it ends the loop here.
        // The count is of code points, so 12 Chinese characters in 36 bytes pass and a 13th fails.
        if (!allowed || ++count > 12) return false;
    }
    return true;
}

bool validDevice(const std::string &device) {
    if (device.size() < 8 || device.size() > 64) return false;
    for (char c : device)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-'))
            return false;
    return true;
}

bool parseValue(const std::string &text, std::int64_t &value) {
    // At most ten digits reach stoll, so it cannot overflow or throw. Signs and spaces are
    // refused; leading zeros are accepted within the ten.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::int64_t v = std::stoll(text);
    // Ten digits can still be too large: 2147483648 passes the text check and stops here, leaving
    // `value` untouched.
    if (v > 2147483647) return false;
    value = v;
    return true;
}

std::string randomToken() {
    static std::mutex mutex;
    static std::random_device source;
    static const char hex[] = "0123456789abcdef";
    // The random source is one static object shared by all callers, so draws are made one at a
    // time.
    std::lock_guard lock(mutex);
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // Each of four draws gives 32 bits as eight hex digits, lowest four bits first: 0x1234ABCD
        // becomes "dcba4321". The 32 lowercase digits are the form sessionOf accepts.
        unsigned v = source();
        for (int k = 0; k < 8; ++k, v >>= 4)
            out += hex[v & 15];
    }
    return out;
}

// The library parses and answers a request the gate has already read whole, from memory.
class RankService::Router : public httplib::Server {
  public:
    std::string answer(const GateRequest &request, bool &close) {
        RequestBytes stream(request);
        bool closed = false;
        // Runs the library's parser and the routes on this thread, with the reply gathered in
        // stream.out. lastOnConnection asks for a closing reply, and `closed` reports back whether
        // the connection must end.
        process_request(stream, request.lastOnConnection, closed, [](httplib::Request &) {});
        close = closed;
        return std::move(stream.out);
    }

  private:
    class RequestBytes : public httplib::Stream {
      public:
        // Keeps a reference, so the request must outlive the stream; answer() holds both for one
        // call.
        explicit RequestBytes(const GateRequest &r) : r(r) {}
        bool is_readable() const override { return true; }
        bool is_writable() const override { return true; }
        ssize_t read(char *ptr, size_t size) override {
            // Hands out what is left, and 0 once the bytes are used up, which the library takes as
            // the end of input instead of waiting for more.
            const std::size_t n = std::min(size, r.bytes.size() - at);
            std::memcpy(ptr, r.bytes.data() + at, n);
            at += n;
            return static_cast<ssize_t>(n);
        }
        ssize_t write(const char *ptr, size_t size) override {
            // The reply is collected in memory, so a slow reader cannot hold up the code that
            // builds it.
            out.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        void get_remote_ip_and_port(std::string &ip, int &port) const override {
            // The library copies this address into the request's remote_addr, which
            // clientAddress() falls back on.
            ip = r.peerAddress;
            port = r.peerPort;
        }
        void get_local_ip_and_port(std::string &ip, int &port) const override {
            ip.clear();
            port = 0;
        }
        socket_t socket() const override { return r.fd; }
        std::string out;

      private:
        const GateRequest &r;
        std::size_t at = 0;
    };
};

namespace {

// Without an injected clock, seconds come from the steady clock, so a change of the system time
// cannot move the limits back or forth.
std::function<std::int64_t()> clockOr(std::function<std::int64_t()> given) {
    if (given) return given;
    return [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

// The store's shared counts of one kind of use, apart from the other kinds.
RateLimit::SharedCounter countsOf(RankStore &store, const std::string &kind) {
    // The store is held by reference and must outlive the counter, while the kind is copied. The
    // prefix keeps an address under "register:" apart from a session under "report:".
    return [&store, kind](const std::string &key, std::int64_t minute) {
        return store.countInMinute(kind + key, minute);
    };
}

} // namespace

RankService::RankService(RankStore &store, ServiceOptions options)
    : router(std::make_unique<Router>()), store(store), options(options),
      registrations(options.registrationsPerMinute, clockOr(options.nowSeconds), countsOf(store, "register:")),
      reports(options.reportsPerMinute, clockOr(options.nowSeconds), countsOf(store, "report:")) {
    // The library gets the same body cap as the gate, so both layers agree on what is too large.
    router->set_payload_max_length(options.limits.maxBodyBytes);
    // The handler captures this object's address, one reason the class must not be copied. It uses
    // the router, which is built earlier and, declared before the gate, destroyed after it.
    gate = std::make_unique<HttpGate>(options.limits, [this](const GateRequest &request, bool &close) {
        return router->answer(request, close);
    });
    routes();
}

RankService::~RankService() { stop(); }

int RankService::bind(const std::string &address, int port) { return gate->bind(address, port); }

bool RankService::run() { return gate->run(); }

void RankService::stop() {
    if (gate) gate->stop();
}

bool RankService::running() const { return gate && gate->running(); }

std::string RankService::clientAddress(const httplib::Request &req) const {
    // The header counts only behind our proxy. Otherwise a client could write a new address into
    // each request and get a fresh registration count every time.
    if (options.behindProxy) {
        const std::string forwarded = req.get_header_value("X-Real-IP");
        if (!forwarded.empty()) return forwarded;
    }
    return req.remote_addr;
}

void RankService::routes() {
    // Both paths share this handler. Each branch sets `code`, and the checks run before the store
    // is touched, so a refused request changes nothing there.
    auto handle = [this](const httplib::Request &req, httplib::Response &res, const std::string &path) {
        httplib::Params form;
        httplib::detail::parse_query_text(req.body, form);
        const std::string action = actionOf(req);
        // Stays in place when no pair of path and action matches, such as "login" sent to
        // /rank.php.
        int code = UNKNOWN_ACTION;
        std::string body;
        std::string device, name, type, valueText;
        if (path == "/user.php" && action == "login") {
            if (!field(form, "device", device) || !validDevice(device)) {
                code = DEVICE_INVALID;
            } else {
                LoginResult r = store.login(device);
                code = r.code;
                if (code == OK) setSession(res, r.session);
                body = withUid(code, r, nullptr);
            }
        } else if (path == "/user.php" && action == "createUserRole") {
            if (!field(form, "device", device) || !validDevice(device)) {
                code = DEVICE_INVALID;
            } else if (!field(form, "name", name) || !validName(name)) {
                // The limit comes after the field checks, so a mistyped name does not use up one
                // of the address's registrations for the minute.
                code = NAME_INVALID;
            } else if (!registrations.allow(clientAddress(req))) {
                code = TOO_OFTEN;
            } else {
                LoginResult r = store.createUserRole(device, name);
                code = r.code;
                if (code == OK) setSession(res, r.session);
                body = withUid(code, r, &name);
            }
        } else if (path == "/rank.php" && action == "addExplore") {
            std::int64_t value = 0;
            const std::string session = sessionOf(req);
            if (!field(form, "value", valueText) || !parseValue(valueText, value))
                code = BAD_REQUEST;
            else if (value > options.maxValue)
                code = VALUE_TOO_HIGH;
            else if (session.empty())
                code = NOT_LOGGED_IN;
            else if (!reports.allow(session))
                code = TOO_OFTEN;
            else
                code = store.addExplore(session, value);
        } else if (path == "/rank.php" && action == "getRankList") {
            if (!field(form, "type", type) || type != "explore") {
                code = BAD_REQUEST;
            } else {
                // No session is required: without a valid cookie an empty id goes to the store.
                RankListResult r = store.getRankList(sessionOf(req), options.listLimit);
                code = r.code;
                body = rankList(r);
            }
        }
        res.status = code == UNKNOWN_ACTION ? 404 : 200;
        // Error paths and addExplore leave the body empty and get the bare code.
        if (body.empty()) body = codeOnly(code);
        res.set_content(body, "application/json; charset=utf-8");
        // The action is echoed only when it is one of ours, so no line of the log comes from a client.
        if (accessLog)
            accessLog("POST " + path + "?ac=" + (code != UNKNOWN_ACTION ? action : "?") + " " +
                      std::to_string(res.status) + " code=" + std::to_string(code));
    };
    // Each route keeps its own copy of the handler and passes a fixed path, so the path in the log
    // line is our text, not the client's.
    router->Post("/user.php", [handle](const httplib::Request &q, httplib::Response &s) { handle(q, s, "/user.php"); });
    router->Post("/rank.php", [handle](const httplib::Request &q, httplib::Response &s) { handle(q, s, "/rank.php"); });
}

} // namespace rank
