// Load on the backend server over loopback: 64 players at once, each with its own keep-alive
// connection. Measured in one run, so the figures compare on the same machine and disk:
//   - a bare cpp-httplib route answering a constant (the ceiling for any route),
//   - the disk's fsync rate (write + fsync on a temporary file beside the database),
//   - authenticated GETs of the profile,
//   - 50 purchases per player, each with its own Idempotency-Key, checked afterwards: every
//     purchase recorded once, every instance id distinct, no 5xx.
// Each benchmark's time is the time of one request (or one write + fsync), so the ratios compare
// like with like; run with --benchmark_repetitions=N for interleaved repetitions and medians.
// Targets: an authenticated GET takes at most twice a bare request (at least half the bare rate);
// a purchase at most twice an fsync (at least half the fsync rate).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "server/testing/InProcessServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drives in-process servers from 64 client threads and sets the cost of a request against two
// baselines, a constant route and a disk sync. RunPlayers releases the threads together and merges
// their latencies into a LoadResult, which Report hands to the benchmark library as manual time.
// The backend benchmarks first build a Loaded, which starts a server and registers the players
// whose tokens the requests then carry. The purchase run ends by reading each player's parts back
// and comparing them with the ids it was given. main prints the ratios by benchmark name.
constexpr int Players = 64;
constexpr int PurchasesEach = 50;
constexpr int GetsEach = 2000;

// Figures for all players together. seconds is wall time from the common start until the last
// thread ends, not a sum over threads.
struct LoadResult {
    double seconds = 0;
    long requests = 0;
    double perSecond = 0;
    double p99Ms = 0;
    double maxMs = 0;
    // Also counts requests that got no answer at all. A 5xx from the backend is counted here and
    // in serverErrors.
    long failures = 0;      // answers other than the expected status
    long serverErrors = 0;  // 5xx
};

std::unique_ptr<httplib::Client> NewClient(int port) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    // Sends small requests at once instead of letting Nagle's algorithm hold them back, which
    // would show up as latency.
    c->set_tcp_nodelay(true);
    c->set_keep_alive(true);
    // A long limit lets a slow answer appear in the latency figures instead of ending as a
    // failure.
    c->set_read_timeout(30, 0);
    c->set_write_timeout(30, 0);
    return c;
}

// Runs body(player, client, latencies, result) on Players threads at once and gathers the figures.
template <class Body>
LoadResult RunPlayers(int port, int requestsEach, Body body) {
    // Sized before any thread starts and not resized after, so each thread can append to its own
    // inner vector without a lock.
    std::vector<std::vector<double>> latencies(Players);
    std::atomic<long> failures{0}, serverErrors{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int p = 0; p < Players; ++p) {
        threads.emplace_back([&, p] {
            // The client connects on its first request, so that request's latency includes opening
            // the connection.
            auto client = NewClient(port);
            // Reserved before the start signal so that growing the list doesn't disturb the
            // measured part.
            latencies[static_cast<std::size_t>(p)].reserve(static_cast<std::size_t>(requestsEach));
            ++ready;
            while (!go.load()) std::this_thread::yield();
            body(p, *client, latencies[static_cast<std::size_t>(p)], failures, serverErrors);
        });
    }
    while (ready.load() < Players) std::this_thread::yield();
    // Read before the threads are released, so no request can begin ahead of the clock. By now
    // every thread has its client and is waiting on go.
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    LoadResult r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    r.requests = static_cast<long>(all.size());
    r.perSecond = static_cast<double>(all.size()) / r.seconds;
    // Index of the 99th percentile in the sorted list: 3,200 latencies give index 3,168, with 31
    // values above it. An empty list gives 0 because there is nothing to index.
    r.p99Ms = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    r.maxMs = all.empty() ? 0 : all.back();
    r.failures = failures;
    r.serverErrors = serverErrors;
    return r;
}

// Times one request into the latency list; returns the answer.
template <class F>
httplib::Result Timed(std::vector<double>& latencies, F request) {
    const auto t0 = Clock::now();
    auto result = request();
    // Failed requests are recorded as well, so LoadResult's request count is the number of
    // attempts.
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    return result;
}

// The iteration's time is the time of one request.
void Report(benchmark::State& state, const LoadResult& r) {
    // This is wall time divided by all requests, the inverse of throughput and not a latency.
    // 128,000 requests in 4 s give 31.25 µs, although with 64 in flight each one takes about 2 ms.
    // With no requests the whole duration is used, which avoids dividing by zero.
    state.SetIterationTime(r.requests > 0 ? r.seconds / static_cast<double>(r.requests) : r.seconds);
    state.counters["req_per_s"] = r.perSecond;
    state.counters["p99_ms"] = r.p99Ms;
    state.counters["max_ms"] = r.maxMs;
    state.counters["failures"] = static_cast<double>(r.failures);
    state.counters["5xx"] = static_cast<double>(r.serverErrors);
}

void BM_BareRoute(benchmark::State& state) {
    httplib::Server server;
    // A keep-alive connection holds a pool thread for as long as it is served, so with fewer
    // threads than players some would wait for others to finish. The server takes ownership of the
    // pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(Players + 8); };
    server.set_tcp_nodelay(true);
    // Has to exceed GetsEach, or the server would close connections midway and the clients would
    // pay for reconnecting.
    server.set_keep_alive_max_count(100'000);
    server.Get("/bare",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("42", "text/plain"); });
    // The same listen backlog as the backend server, so only the route differs.
    int listenSocket = -1;
    // Setting a callback replaces the library's own socket options, so they are applied by hand.
    // The callback is also how the listening socket is obtained.
    server.set_socket_options([&](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket = sock;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // Binding already made the socket listen with the library's backlog; a second listen call
    // changes that backlog. It has to come after the bind, since listenSocket is only filled in
    // then.
    if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
    // listen_after_bind blocks until the server is stopped, so it needs its own thread.
    std::thread listener([&] { server.listen_after_bind(); });
    for (auto _ : state) {
        const auto r = RunPlayers(port, GetsEach,
                                  [](int, httplib::Client& c, std::vector<double>& lat,
                                     std::atomic<long>& failures, std::atomic<long>&) {
                                      for (int i = 0; i < GetsEach; ++i) {
                                          const auto res = Timed(lat, [&] { return c.Get("/bare"); });
                                          if (!res || res->status != 200) ++failures;
                                      }
                                  });
        Report(state, r);
    }
    // Stopping comes first because the listener thread only returns after it; joining first would
    // wait forever.
    server.stop();
    listener.join();
}
// One iteration is already the full load of 128,000 requests, so the library must not choose a
// count itself. UseManualTime makes it take the time set in Report.
BENCHMARK(BM_BareRoute)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FsyncRate(benchmark::State& state) {
    // The random part of the name keeps runs at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("boltwick-fsync-" + Engine::NewGuidString());
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot make the temporary file");
        return;
    }
    const std::string page(4096, 'x');
    constexpr int Rounds = 300;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < Rounds; ++i) {
            // A short write counts as a failure too. The file is never rewound, so each sync
            // covers a newly appended 4,096 bytes as well as the grown file size.
            if (::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size()) ||
                ::fsync(fd) != 0) {
                state.SkipWithError("write or fsync failed");
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The time of one write + fsync.
        state.SetIterationTime(seconds / Rounds);
        state.counters["fsync_per_s"] = Rounds / seconds;
    }
    ::close(fd);
    std::filesystem::remove(path);
}
BENCHMARK(BM_FsyncRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A server with one registered player per thread.
struct Loaded {
    // Registers all players in parallel and waits for them. A failed registration doesn't throw;
    // it leaves that player's token empty, so callers must check Ready before using Auth.
    Loaded() {
        auto options = Boltwick::Server::Testing::InProcessServer::DefaultOptions();
        // The same number of workers as the bare route, so pool size doesn't enter the comparison.
        options.threads = Players + 8;
        server = std::make_unique<Boltwick::Server::Testing::InProcessServer>(options);
        // Sized up front so that each thread assigns only its own element.
        tokens.resize(Players);
        std::vector<std::thread> threads;
        for (int p = 0; p < Players; ++p) {
            threads.emplace_back([this, p] {
                auto c = NewClient(server->Port());
                const auto email = "player" + std::to_string(p) + "@bench.local";
                const auto body =
                    Engine::Json::DumpCompact(Engine::Json::Value{{"email", email},
                                                                  {"username", email},
                                                                  {"password1", "bench-password"},
                                                                  {"password2", "bench-password"}});
                const auto res = c->Post("/auth/registration/", body, "application/json");
                if (res && res->status == 201) {
                    tokens[static_cast<std::size_t>(p)] =
                        Engine::Json::Parse(res->body)["token"].get<std::string>();
                } else {
                    // Prints the status and body if the server answered, otherwise the client's
                    // transport error.
                    std::fprintf(stderr, "registration %d: %s\n", p,
                                 res ? (std::to_string(res->status) + " " + res->body).c_str()
                                     : httplib::to_string(res.error()).c_str());
                }
            });
        }
        for (auto& t : threads) t.join();
    }
    httplib::Headers Auth(int p) const {
        return {{"Authorization", "Token " + tokens[static_cast<std::size_t>(p)]}};
    }
    bool Ready() const {
        return std::none_of(tokens.begin(), tokens.end(), [](const std::string& t) { return t.empty(); });
    }
    std::unique_ptr<Boltwick::Server::Testing::InProcessServer> server;
    std::vector<std::string> tokens;
};

void BM_AuthenticatedGets(benchmark::State& state) {
    Loaded loaded;
    if (!loaded.Ready()) {
        state.SkipWithError("registration failed");
        return;
    }
    for (auto _ : state) {
        const auto r = RunPlayers(loaded.server->Port(), GetsEach,
                                  [&](int p, httplib::Client& c, std::vector<double>& lat,
                                      std::atomic<long>& failures, std::atomic<long>& errors) {
                                      // Built once per player, outside the timed call, because the
                                      // token stays the same for the whole run.
                                      const auto auth = loaded.Auth(p);
                                      for (int i = 0; i < GetsEach; ++i) {
                                          const auto res =
                                              Timed(lat, [&] { return c.Get("/api/profile/", auth); });
                                          if (!res || res->status != 200) ++failures;
                                          if (res && res->status >= 500) ++errors;
                                      }
                                  });
        Report(state, r);
    }
}
BENCHMARK(BM_AuthenticatedGets)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Purchases(benchmark::State& state) {
    Loaded loaded;
    if (!loaded.Ready()) {
        state.SkipWithError("registration failed");
        return;
    }
    // Filled across iterations and never cleared, while the check below expects exactly
    // PurchasesEach ids per player, so this relies on Iterations(1). A repetition calls the
    // function again and starts with a new server and empty lists.
    std::vector<std::vector<int>> ids(Players);
    for (auto _ : state) {
        const auto r = RunPlayers(
            loaded.server->Port(), PurchasesEach,
            [&](int p, httplib::Client& c, std::vector<double>& lat, std::atomic<long>& failures,
                std::atomic<long>& errors) {
                for (int i = 0; i < PurchasesEach; ++i) {
                    // A new header set for each purchase. Headers are a multimap, so adding to a
                    // shared one would pile up the old keys.
                    auto headers = loaded.Auth(p);
                    headers.emplace("Idempotency-Key", Engine::NewGuidString());
                    // Part ids start at 1 and would wrap after 66; with 50 purchases each player
                    // buys parts 1 to 50.
                    const auto body = "{\"part_id\":" + std::to_string(i % 66 + 1) + "}";
                    const auto res = Timed(
                        lat, [&] { return c.Post("/api/purchase/", headers, body, "application/json"); });
                    if (!res || res->status != 201) {
                        ++failures;
                        if (res && res->status >= 500) ++errors;
                        continue;
                    }
                    // The answer's body must start with the new instance id as a number. stoi
                    // throws otherwise, and an exception leaving a thread ends the process.
                    ids[static_cast<std::size_t>(p)].push_back(std::stoi(res->body));
                }
            });
        Report(state, r);
    }
    // Every purchase recorded once, under the id it answered, and no id twice.
    auto client = NewClient(loaded.server->Port());
    long wrong = 0;
    for (int p = 0; p < Players; ++p) {
        // A set drops repeats, so an id answered twice to the same player makes it smaller than
        // PurchasesEach.
        const std::set<int> answered(ids[static_cast<std::size_t>(p)].begin(),
                                     ids[static_cast<std::size_t>(p)].end());
        const auto res = client->Get("/api/userdata/parts/", loaded.Auth(p));
        std::set<int> stored;
        // Rows are counted apart from the set because the set would hide a repeated id in the
        // stored list.
        std::size_t rows = 0;
        if (res && res->status == 200) {
            for (const auto& part : Engine::Json::Parse(res->body)) {
                stored.insert(part["id"].get<int>());
                ++rows;
            }
        }
        // A purchase recorded twice gives 51 rows, and a lost one 49. The exact count relies on a
        // new player owning no parts. If the list can't be fetched, stored stays empty and the
        // player counts as wrong.
        if (answered.size() != PurchasesEach || rows != PurchasesEach || stored != answered) ++wrong;
    }
    state.counters["players_wrong"] = static_cast<double>(wrong);
    if (wrong != 0) state.SkipWithError("purchases were lost, doubled or answered with a reused id");
}
BENCHMARK(BM_Purchases)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    // Keeps log output off stderr during the run, where writing it could add to the measured time.
    Engine::Log::SetStderrEnabled(false);
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_AuthenticatedGets", "BM_BareRoute", 2.0,
                           "authenticated GET / bare request (time each)");
    // A purchase's time is its share of the wall time of 64 parallel players, while the fsync
    // figure comes from one thread writing in sequence.
    BenchRatio::PrintRatio(times, "BM_Purchases", "BM_FsyncRate", 2.0,
                           "purchase / write + fsync (time each)");
    return 0;
}
