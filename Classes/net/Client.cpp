// The reply travels worker → main queue → here; the client holds itself in the platform's callback, so it
// lives exactly until its reply (or the drop of its reply after a reset) and nothing else keeps it.
#include "Classes/net/Client.h"

#include "platform/base/Log.h"
#include "platform/net/http/HttpClient.h"
#include "platform/value/Json.h"

namespace web {

// Posts a form and hands the reply to a callback by way of the client's own event dispatcher. The
// calls have an order: the address and body are only stored in the request, and receive is what
// sends it, so it comes last. When the reply arrives, listeners hear the status first and then
// either the body or the transport error. Once the request has been dropped, opening, filling and
// sending do nothing.
const custom::EventName<int> Client::STATUS{"webClientStatus"};
const custom::EventName<std::string> Client::COMPLETE{"webClientComplete"};
const custom::EventName<std::string> Client::ERR{"webClientError"};

Client::Client() : request(std::make_unique<platform::HttpRequest>()) {
    platform::HttpClient &http = platform::HttpClient::shared();
    // The HTTP client is shared, so its cookie store is switched on only if no one has done so
    // yet.
    if (!http.cookiesEnabled()) http.enableCookies();
    request->maxBodyBytes = MAX_REPLY_BYTES;
}

Client::~Client() = default;

void Client::open(const std::string &url) {
    if (request) request->url = url;
}

void Client::send(const std::string &body) {
    if (!request) return;
    request->method = "POST";
    request->body = body;
}

// Encodes the parameters as a form body, then takes the same path as a ready-made string.
void Client::send(const platform::VariantMap &params) { send(platform::HttpClient::formBody(params)); }

void Client::receive(std::function<void(std::string)> cb) {
    callback = std::move(cb);
    addListener(COMPLETE, [this](const std::string &body) {
        // An empty callback is allowed: the reply is then heard only by other listeners.
        if (callback) callback(body);
    });
    if (!request) return;
    // Locking the weak pointer gives null for a client no shared_ptr owns, where shared_from_this
    // would throw.
    std::shared_ptr<Client> self = weak_from_this().lock();
    if (!self) {
        platform::log(platform::LogLevel::Error, "web: a client not made with make_shared cannot wait for a reply");
        return;
    }
    platform::HttpClient::shared().send(*request,
                                        [self](const platform::HttpResponse &response) { self->onReply(response); });
}

void Client::close() { request.reset(); }

void Client::onReply(const platform::HttpResponse &response) {
    custom::dispatchOn(events, STATUS, response.status);
    if (response.succeeded) {
        custom::dispatchOn(events, COMPLETE, response.body);
        close();
    } else {
        // Unlike success, a failure leaves the request in place.
        custom::dispatchOn(events, ERR, response.error);
    }
}

platform::Variant Client::parseReply(const std::string &body) {
    return platform::Json::parse(body, nullptr, MAX_REPLY_DEPTH);
}

std::shared_ptr<Client> Client::sendAndReceive(const std::string &url, const platform::VariantMap &params,
                                               std::function<void(std::string)> callback) {
    auto client = std::make_shared<Client>();
    client->open(url);
    client->send(params);
    client->receive(std::move(callback));
    return client;
}

} // namespace web
