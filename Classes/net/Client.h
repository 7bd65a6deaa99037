// One form post to the ranking service and its reply: the body goes out through the platform's HTTP client
// with its cookie store on (so the service's session cookie comes back with the next request), and the reply
// body comes back, as text, to the callback on the main thread.
#pragma once

#include "Classes/core/Event.h"
#include "platform/base/EventDispatcher.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
struct HttpRequest;
struct HttpResponse;
} // namespace platform

namespace web {

class Client : public std::enable_shared_from_this<Client> {
  public:
    static const custom::EventName<int> STATUS;           // "webClientStatus": the HTTP status
    static const custom::EventName<std::string> COMPLETE; // "webClientComplete": the reply body
    static const custom::EventName<std::string> ERR;      // "webClientError": what went wrong in the transport
    // A reply longer than this is a transport failure: nothing a server sends can grow the game's memory.
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;
    // The deepest reply (an object, its data, the list, a row) nests four levels; a reply nested deeper than
    // this is not the service's.
    static constexpr int MAX_REPLY_DEPTH = 8;

    // A reply body as JSON, read without recursing on the text; null when it is not JSON or nests deeper than
    // MAX_REPLY_DEPTH.
    static platform::Variant parseReply(const std::string &body);

    // Make it with std::make_shared: the client keeps itself alive until its reply has been handled.
    Client();
    ~Client();

    void open(const std::string &url);
    void send(const std::string &body);
    void send(const platform::VariantMap &params);
    void receive(std::function<void(std::string)> callback);
    template <class Payload, class Listener>
    platform::ListenerHandle addListener(const custom::EventName<Payload> &event, Listener listener) {
        return custom::listenOn(events, event, std::move(listener));
    }
    void close();

    // The one call the game uses: a new client that posts `params` to `url` and hands the reply to `callback`.
    // A transport failure does not call `callback`; listen for ERR on the returned client to hear of it.
    static std::shared_ptr<Client> sendAndReceive(const std::string &url, const platform::VariantMap &params,
                                                  std::function<void(std::string)> callback);

  private:
    void onReply(const platform::HttpResponse &response);

    std::unique_ptr<platform::HttpRequest> request;
    platform::EventDispatcher events;
    std::function<void(std::string)> callback;
};

} // namespace web
