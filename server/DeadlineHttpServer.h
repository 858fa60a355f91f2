#pragma once
// cpp-httplib's server with one deadline for each request's head and body together.
//
// The library's read time-out bounds each read on its own, so a client that trickles a header
// line every few seconds keeps its worker for as long as it likes, and enough of them starve
// everyone else. Here each connection runs in our own keep-alive loop over a stream whose reads
// stop at the request's deadline, counted from the request's first byte; the library still
// parses, routes and answers. A request that misses its deadline is answered 408 with the late
// body and its connection is closed. The handler's own time and the answer's writing are not
// counted. An idle keep-alive connection is still bounded by the keep-alive time-out.
// It leans on two seams of cpp-httplib 0.11: the private virtual process_and_close_socket and the
// protected process_request; check both when the library changes.
#include <chrono>
#include <string>

#include <httplib.h>

namespace Boltwick::Server {

class DeadlineHttpServer : public httplib::Server {
public:
    // Before listening. deadline must be positive; lateBody is the JSON body of the 408.
    void SetRequestDeadline(std::chrono::milliseconds deadline, std::string lateBody);

private:
    // Called by the library on a worker for every accepted connection.
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::milliseconds deadline_{5000};
    // The whole 408 answer, head and body.
    std::string lateAnswer_ =
        "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
};

}  // namespace Boltwick::Server
