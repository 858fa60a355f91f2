#pragma once
// The libcurl transport: every transfer of one transport runs on its own worker thread, driven
// by one multi handle (connections are kept and reused). Certificates and host names are always
// verified; only http and https are spoken; redirects never go from https to http.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/WebTransport.h"

namespace Engine {

struct CurlTransportSettings {
    // Redirects followed per transfer; one more is no answer.
    int32_t MaxRedirects = 5;
    // An answer body above this size is no answer, so a broken server cannot exhaust memory.
    std::size_t MaxBodyBytes = 64u * 1024u * 1024u;
    // PEM certificates trusted instead of the system's roots when not empty (a private CA);
    // verification itself stays on.
    std::string TrustedRootsPem;
};

class CurlTransport final : public IWebTransport {
public:
    explicit CurlTransport(CurlTransportSettings settings = {});
    // Shuts the transport down (see Shutdown).
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // The transfer starts on the worker (made on first use); done runs on the worker.
    uint64_t Start(WebTransfer transfer, Done done) override;
    void Cancel(uint64_t id) override;
    // Ends every transfer still running without calling its done, and joins the worker. Later
    // transfers end at once as no answer. Safe to repeat; never from inside a done, which runs on
    // the worker it joins.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
