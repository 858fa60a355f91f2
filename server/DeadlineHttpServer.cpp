#include "server/DeadlineHttpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace Boltwick::Server {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// How often a connection waiting for its next request looks whether the server is stopping.
constexpr Milliseconds StopCheck{10};

Milliseconds ToMilliseconds(time_t sec, time_t usec) {
    return Milliseconds(static_cast<Milliseconds::rep>(sec) * 1000 +
                        static_cast<Milliseconds::rep>(usec) / 1000);
}

// One socket's poll, resumed after a signal with what is left of the wait: >0 ready, 0 timed out,
// <0 failed.
int PollFor(socket_t sock, short events, Milliseconds wait) {
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto left = std::max(Milliseconds(0), std::chrono::ceil<Milliseconds>(until - Clock::now()));
        pollfd p{sock, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Waits for the first byte of the next request on a connection, for at most keepAlive.
bool AwaitRequest(const std::atomic<socket_t>& listening, socket_t sock, Milliseconds keepAlive) {
    const auto until = Clock::now() + keepAlive;
    while (listening != INVALID_SOCKET) {
        const int n = PollFor(sock, POLLIN, StopCheck);
        if (n != 0) return n > 0;
        if (Clock::now() >= until) return false;
    }
    return false;
}

// A connection's socket as the library's stream, with its reads bounded by the current request's
// deadline as well as by the per-read time-out. Bytes read ahead stay buffered for the next
// request of the connection.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, Milliseconds readTimeout, Milliseconds writeTimeout)
        : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

    void BeginRequest(Clock::time_point deadline) {
        deadline_ = deadline;
        expired_ = false;
    }
    // True once a read of the current request ran into its deadline.
    bool Expired() const { return expired_; }
    bool HasBuffered() const { return offset_ < filled_; }

    bool is_readable() const override { return HasBuffered() || WaitReadable(); }
    bool is_writable() const override { return !expired_ && PollFor(sock_, POLLOUT, writeTimeout_) > 0; }

    ssize_t read(char* ptr, size_t size) override {
        if (!HasBuffered()) {
            if (!WaitReadable()) return -1;
            const ssize_t n = Receive();
            if (n <= 0) return n;
            offset_ = 0;
            filled_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, filled_ - offset_);
        std::memcpy(ptr, buffer_.data() + offset_, n);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }

    // After the deadline the library's own answer to the cut request is dropped: WriteAll sends
    // the 408 instead.
    ssize_t write(const char* ptr, size_t size) override { return expired_ ? -1 : Send(ptr, size); }

    bool WriteAll(std::string_view text) {
        while (!text.empty()) {
            const ssize_t n = Send(text.data(), text.size());
            if (n <= 0) return false;
            text.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    bool WaitReadable() const {
        for (;;) {
            const auto now = Clock::now();
            if (now >= deadline_) {
                expired_ = true;
                return false;
            }
            const auto toDeadline = std::chrono::ceil<Milliseconds>(deadline_ - now);
            const bool deadlineFirst = toDeadline <= readTimeout_;
            const int n = PollFor(sock_, POLLIN, deadlineFirst ? toDeadline : readTimeout_);
            if (n > 0) return true;
            // A timed-out wait for the deadline comes round once more and marks it passed.
            if (n < 0 || !deadlineFirst) return false;
        }
    }

    ssize_t Receive() {
        for (;;) {
            const ssize_t n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    ssize_t Send(const char* ptr, size_t size) const {
        if (PollFor(sock_, POLLOUT, writeTimeout_) <= 0) return -1;
        for (;;) {
            // MSG_NOSIGNAL: a client that went away is an error here, not a SIGPIPE.
            const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    void Address(bool peer, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        auto* raw = reinterpret_cast<sockaddr*>(&addr);
        if ((peer ? ::getpeername(sock_, raw, &length) : ::getsockname(sock_, raw, &length)) != 0) return;
        char host[NI_MAXHOST];
        if (::getnameinfo(raw, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return;
        ip = host;
        if (addr.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in*>(&addr)->sin_port);
        else if (addr.ss_family == AF_INET6)
            port = ntohs(reinterpret_cast<const sockaddr_in6*>(&addr)->sin6_port);
    }

    socket_t sock_;
    Milliseconds readTimeout_;
    Milliseconds writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    mutable bool expired_ = false;
    std::array<char, 16 * 1024> buffer_{};
    size_t offset_ = 0;
    size_t filled_ = 0;
};

}  // namespace

void DeadlineHttpServer::SetRequestDeadline(std::chrono::milliseconds deadline, std::string lateBody) {
    if (deadline <= std::chrono::milliseconds(0))
        throw std::invalid_argument("the request deadline must be positive");
    deadline_ = deadline;
    lateAnswer_ =
        "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Type: application/json; "
        "charset=utf-8\r\nContent-Length: " +
        std::to_string(lateBody.size()) + "\r\n\r\n" + lateBody;
}

bool DeadlineHttpServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, ToMilliseconds(read_timeout_sec_, read_timeout_usec_),
                          ToMilliseconds(write_timeout_sec_, write_timeout_usec_));
    const Milliseconds keepAlive(static_cast<Milliseconds::rep>(keep_alive_timeout_sec_) * 1000);
    bool ok = false;
    for (auto left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!stream.HasBuffered() && !AwaitRequest(svr_sock_, sock, keepAlive)) break;
        stream.BeginRequest(Clock::now() + deadline_);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        if (stream.Expired()) {
            stream.WriteAll(lateAnswer_);
            ok = false;
            break;
        }
        if (!ok || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    httplib::detail::close_socket(sock);
    return ok;
}

}  // namespace Boltwick::Server
