// Clients that send their requests slowly: a request's head and body together have a deadline,
// so a handful of clients trickling bytes cannot hold the workers and keep others waiting.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <latch>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"

namespace Boltwick::Server::Tests {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendText(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A raw keep-alive connection that reads answers one at a time, keeping what arrives early.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(Connect(port)) {}
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    bool Send(std::string_view text) { return SendText(fd_, text); }

    // The next answer (head and Content-Length body), or what came of it within wait.
    std::string NextAnswer(Clock::duration wait = 5s) {
        const auto until = Clock::now() + wait;
        for (;;) {
            const auto head = pending_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const auto at = pending_.find("Content-Length: ");
                const auto length =
                    at == std::string::npos || at > head ? 0 : std::stoul(pending_.substr(at + 16));
                if (pending_.size() >= head + 4 + length) {
                    auto answer = pending_.substr(0, head + 4 + length);
                    pending_.erase(0, answer.size());
                    return answer;
                }
            }
            if (Clock::now() >= until) return std::exchange(pending_, {});
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return std::exchange(pending_, {});
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string pending_;
};

// How a slow client sends: the opening at once, then one piece every TrickleEvery.
struct Trickle {
    const char* name;
    const char* opening;
    const char* piece;
};

const Trickle Trickles[] = {
    // A request line that never ends.
    {"RequestLine", "GET /time/?pad=", "x"},
    // A head that never ends: a fresh header line each time resets a per-read time-out.
    {"HeaderLines", "GET /time/ HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n"},
    // A whole head, then a body a byte at a time.
    {"Body",
     "POST /auth/login/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
     "4096\r\n\r\n{",
     " "},
};

constexpr auto TrickleEvery = 200ms;
// Slow clients stop on their own after this; without a deadline they would hold their workers
// until then.
constexpr auto GiveUp = 10s;

struct SlowResult {
    std::string answer;
    // Since the test began, when the server ended the connection.
    std::optional<Clock::duration> cutAfter;
};

void RunSlowClient(int port, const Trickle& how, Clock::time_point began, std::latch& connected,
                   SlowResult& out) {
    const int fd = Connect(port);
    const bool opened = fd >= 0 && SendText(fd, how.opening);
    connected.count_down();
    if (!opened) {
        if (fd >= 0) ::close(fd);
        return;
    }
    while (Clock::now() - began < GiveUp) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(TrickleEvery).count())) > 0) {
            char buffer[1024];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                out.answer.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            out.cutAfter = Clock::now() - began;
            break;
        }
        if (!SendText(fd, how.piece)) {
            out.cutAfter = Clock::now() - began;
            break;
        }
    }
    ::close(fd);
}

ServerOptions ShortDeadline(int threads) {
    auto options = Testing::InProcessServer::DefaultOptions();
    options.threads = threads;
    options.requestDeadlineSeconds = 1;
    return options;
}

TEST(SlowClients, CannotKeepANormalRequestWaitingAndAreCutOffAtTheirDeadline) {
    Engine::Testing::LogCapture quiet;
    // Twice as many slow clients as workers, of every kind.
    constexpr int Threads = 3;
    Testing::InProcessServer server(ShortDeadline(Threads));
    std::vector<const Trickle*> kinds;
    for (int round = 0; round < 2; ++round)
        for (const auto& t : Trickles) kinds.push_back(&t);
    ASSERT_GT(kinds.size(), static_cast<std::size_t>(Threads));

    const auto began = Clock::now();
    std::latch connected(static_cast<std::ptrdiff_t>(kinds.size()));
    std::vector<SlowResult> results(kinds.size());
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        clients.emplace_back(RunSlowClient, server.Port(), std::cref(*kinds[i]), began, std::ref(connected),
                             std::ref(results[i]));
    // The normal request queues behind every slow one.
    connected.wait();

    const auto sent = Clock::now();
    const auto normal = server.Client()->Get("/time/");
    const auto waited = Clock::now() - sent;
    for (auto& c : clients) c.join();

    ASSERT_TRUE(normal) << httplib::to_string(normal.error());
    EXPECT_EQ(normal->status, 200);
    // Two rounds of one-second deadlines, with room for a loaded machine.
    EXPECT_LT(waited, 5s) << "waited " << std::chrono::duration<double>(waited).count() << " s";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto& r = results[i];
        ASSERT_TRUE(r.cutAfter) << kinds[i]->name << " was never cut off";
        EXPECT_LT(*r.cutAfter, 5s) << kinds[i]->name;
        EXPECT_EQ(r.answer.rfind("HTTP/1.1 408 ", 0), 0u) << kinds[i]->name << ": " << r.answer;
        EXPECT_NE(r.answer.find("non_field_errors"), std::string::npos) << kinds[i]->name << ": " << r.answer;
    }
}

TEST(SlowClients, TheDeadlineCountsPerRequestNotPerConnection) {
    Engine::Testing::LogCapture quiet;
    auto options = ShortDeadline(2);
    options.keepAliveSeconds = 5;
    Testing::InProcessServer server(options);
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.IsOpen());
    const std::string request = "GET /time/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_TRUE(connection.Send(request));
    EXPECT_EQ(connection.NextAnswer().rfind("HTTP/1.1 200 ", 0), 0u);
    // Longer than the deadline, shorter than the keep-alive time-out: the connection stays usable.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(connection.Send(request));
    const auto second = connection.NextAnswer();
    EXPECT_EQ(second.rfind("HTTP/1.1 200 ", 0), 0u) << second;
    // Two requests sent together are both answered: what was read ahead is not lost.
    ASSERT_TRUE(connection.Send(request + request));
    const auto third = connection.NextAnswer();
    const auto fourth = connection.NextAnswer();
    EXPECT_EQ(third.rfind("HTTP/1.1 200 ", 0), 0u) << third;
    EXPECT_EQ(fourth.rfind("HTTP/1.1 200 ", 0), 0u) << fourth;
}

}  // namespace
}  // namespace Boltwick::Server::Tests
