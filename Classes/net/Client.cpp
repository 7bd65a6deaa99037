// The reply travels worker → main queue → here; the client holds itself in the platform's callback, so it
// lives exactly until its reply (or the drop of its reply after a reset) and nothing else keeps it.
#include "Classes/net/Client.h"

#include "platform/base/Log.h"
#include "platform/net/http/HttpClient.h"
#include "platform/value/Json.h"

namespace web {

const std::string Client::STATUS = "webClientStatus";
const std::string Client::COMPLETE = "webClientComplete";
const std::string Client::ERR = "webClientError";

Client::Client() : request(std::make_unique<platform::HttpRequest>()) {
    platform::HttpClient &http = platform::HttpClient::shared();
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

void Client::send(const platform::VariantMap &params) { send(platform::HttpClient::formBody(params)); }

void Client::receive(std::function<void(std::string)> cb) {
    callback = std::move(cb);
    events.addCustom(COMPLETE, [this](const platform::NamedEventArg &e) {
        if (callback && e.data) callback(*static_cast<std::string *>(e.data));
    });
    if (!request) return;
    std::shared_ptr<Client> self = weak_from_this().lock();
    if (!self) {
        platform::log(platform::LogLevel::Error, "web: a client not made with make_shared cannot wait for a reply");
        return;
    }
    platform::HttpClient::shared().send(*request,
                                        [self](const platform::HttpResponse &response) { self->onReply(response); });
}

platform::ListenerHandle Client::addListener(const std::string &name, platform::CustomCallback listener) {
    return events.addCustom(name, std::move(listener));
}

void Client::close() { request.reset(); }

void Client::onReply(const platform::HttpResponse &response) {
    int status = response.status;
    events.dispatch(STATUS, &status);
    if (response.succeeded) {
        std::string body = response.body;
        events.dispatch(COMPLETE, &body);
        close();
    } else {
        std::string error = response.error;
        events.dispatch(ERR, &error);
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
