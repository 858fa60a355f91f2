#pragma once
// One web request: build it, send it once, get its end back on the main loop.
//
//   WebRequest request(WebVerb::Post, url);
//   request.SetUploadBytes(json);
//   request.SetRequestHeader("Content-Type", "application/json");
//   request.SetTimeout(5);
//   WebResult result = co_await request.Send();
//
// The transfer runs off the main thread; its end is delivered at an update tick of a later frame
// than the send, never inside Send. The request sends exactly the headers it was given, in
// order: no default content type, no Accept, no Accept-Encoding, no Expect; the body is never
// decompressed. Only http and https URLs are sent. The end of the engine context disposes every
// request still sending: its transfer is cancelled and nothing is delivered for it afterwards.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/WebResult.h"
#include "engine/net/WebTransport.h"
#include "engine/tasks/Task.h"

namespace Engine {

class WebRequest {
public:
    using Callback = std::function<void(const WebResult&)>;

    // A request to a full URL on the given transport (the default one when null). Nothing is
    // sent until Send.
    WebRequest(WebVerb verb, std::string url, std::shared_ptr<IWebTransport> transport = nullptr);
    // Disposes the request.
    ~WebRequest();
    // Takes over the other request (its transfer too); the other reads as disposed.
    WebRequest(WebRequest&& other) noexcept;
    // Disposes the request held before.
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // The raw bytes to upload. Before Send only (later calls are ignored with a warning).
    void SetUploadBytes(std::string bytes);
    // Sets a header: a name already set (any case) keeps its place and takes the new value, a
    // new one goes last. A name that is not an HTTP token or a value holding CR, LF or NUL is
    // refused with an error line (which never shows the value). Before Send only.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // Seconds for the whole transfer; 0 (or less) = no limit. Before Send only.
    void SetTimeout(int32_t seconds);

    WebVerb Verb() const;
    const std::string& Url() const;
    const WebHeaders& RequestHeaders() const;
    int32_t Timeout() const;

    // Starts the transfer; onDone gets its end at a later update tick on the main thread (it may
    // be empty: then read Result). A URL that is not http or https ends as no answer with an
    // error saying so. A request is sent once: a second Send, or one after Dispose, ends as no
    // answer at the next tick without sending anything.
    void Send(Callback onDone);
    // The same as an awaitable task. Disposing the request while it is awaited ends the task as
    // cancelled (OperationCanceledException) at the next update tick.
    Task<WebResult> Send();

    // True once a Send was accepted (the first one, on a request not disposed before).
    bool IsSent() const;
    // True once the end was delivered.
    bool IsDone() const;
    // The delivered end; a default (no answer) result before IsDone.
    const WebResult& Result() const;

    // Ends the transfer at once; its callback is never called afterwards. Safe to repeat.
    void Dispose();
    bool IsDisposed() const;

    // Engine-internal: what the transfer and the main loop share.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
