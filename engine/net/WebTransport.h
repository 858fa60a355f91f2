#pragma once
// What carries web requests: the libcurl transport in the app, a scripted one in tests.
// WebRequest hands every end back to the main loop itself, so a transport may finish on any thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/WebResult.h"

namespace Engine {

class IWebTransport {
public:
    using Done = std::function<void(WebResult)>;
    virtual ~IWebTransport() = default;

    // Starts one transfer and returns its id (never 0). done is called exactly once, on any
    // thread, possibly inside Start, unless Cancel came first. Called on the main thread.
    virtual uint64_t Start(WebTransfer transfer, Done done) = 0;
    // Ends a transfer early; done is not called for it afterwards, except once when the transfer
    // was already ending (the caller drops that late result). An unknown id does nothing.
    virtual void Cancel(uint64_t id) = 0;
};

// The transport new requests use: the context's libcurl one (made on first use) unless replaced.
// The end of the context ends its transfers and joins its worker. Main thread only.
std::shared_ptr<IWebTransport> DefaultWebTransport();
// Replaces the default for requests made from now on; nullptr restores the libcurl transport.
// A new context starts with the libcurl transport again. Main thread only.
void SetDefaultWebTransport(std::shared_ptr<IWebTransport> transport);

}  // namespace Engine
