/*
 * Performs HTTP transfers with libcurl on a single worker thread. Start and Cancel leave their
 * requests in two vectors guarded by the mutex and wake the worker; Run takes them over, drives
 * the multi handle and hands each finished transfer's result to its done callback. The map of
 * running transfers belongs to the worker alone and needs no lock. Shutdown sets a flag that is
 * never cleared, then joins the worker, which has to happen before the multi handle is freed.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace Engine {
namespace {

// libcurl asks for one global init per process, before any other call and never concurrently:
// that is the library's rule, not engine state, so it stays once per process across contexts.
void InitCurlOnce() {
    // A caller arriving while another thread is still initialising waits here until that is
    // finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasHeader(const WebHeaders& headers, std::string_view name) {
    for (const auto& h : headers)
        if (h.Name.size() == name.size() && StartsWithNoCase(h.Name, name)) return true;
    return false;
}

}  // namespace

struct CurlTransport::Impl {
    // One request with everything libcurl points into while it runs: the upload bytes, the error
    // buffer and the object itself as callback data. It is held by unique_ptr so that its address
    // stays the same when ownership moves between the containers.
    struct Transfer {
        uint64_t id = 0;
        WebTransfer request;
        Done done;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        std::size_t maxBody = 0;
        bool tooLarge = false;
        // Both flags are kept by OnPrerequest; ResultOf reads downgraded to explain the abort.
        bool secureSoFar = false;
        bool downgraded = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        // The easy handle goes first because it still refers to the header list. A handle that was
        // added to the multi handle must be removed from it before this runs.
        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };

    CurlTransportSettings settings;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> starting;
    // Ids for the worker to drop; one that has already finished is simply not found there.
    std::vector<uint64_t> cancelling;
    bool stopping = false;
    std::thread worker;
    std::atomic<uint64_t> nextId{1};
    // Worker only.
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> running;

    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // Checked before appending, so the body never grows past the limit, and exactly the limit
        // is allowed: with a limit of 10 and 8 bytes held, 2 more pass and 3 more abort.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    // Runs before every request of the transfer, redirects included, once its connection is up.
    static int OnPrerequest(void* user, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(user);
        const char* scheme = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_SCHEME, &scheme);
        // An unknown scheme counts as not secure, so after a secure hop it is refused as well.
        const bool secure = scheme && StartsWithNoCase(scheme, "https");
        // Nothing goes out in the clear once a hop of the transfer was secure.
        if (t->secureSoFar && !secure) {
            t->downgraded = true;
            return CURL_PREREQFUNC_ABORT;
        }
        // Stays set once true: going from http to https is fine, and from then on each further hop
        // has to be secure.
        t->secureSoFar = t->secureSoFar || secure;
        return CURL_PREREQFUNC_OK;
    }

    // Configures the easy handle; false when libcurl refused an option.
    bool Setup(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        const WebTransfer& r = t.request;
        // A transfer that begins on https may only be redirected to https. One that begins on http
        // may go to either, and OnPrerequest catches a later step back down.
        const bool https = StartsWithNoCase(r.Url, "https:");
        bool ok = true;
        // Remembers any failure while the remaining options are still applied; the result is
        // returned at the end.
        const auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, r.Url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.MaxRedirects)));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        // The blob is copied by libcurl, so the local struct may go out of scope. Clearing the
        // certificate directory keeps the system's roots there from being accepted next to the
        // given ones.
        if (!settings.TrustedRootsPem.empty()) {
            curl_blob blob{settings.TrustedRootsPem.data(), settings.TrustedRootsPem.size(), CURL_BLOB_COPY};
            set(curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob));
            set(curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr)));
        }
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(std::max(0, r.TimeoutSeconds))));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        // The body is the bytes received: no decoding, whatever the answer says.
        set(curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnWrite));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Impl::OnPrerequest));
        set(curl_easy_setopt(e, CURLOPT_PREREQDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));

        // POST and PATCH always carry a body (Content-Length: 0 when empty); GET and DELETE only when given.
        const bool withBody = r.Upload.has_value() || r.Verb == WebVerb::Post || r.Verb == WebVerb::Patch;
        if (withBody) {
            // libcurl does not copy the post data, so it needs storage that outlives this call:
            // the transfer's own upload or this static. A null pointer would make libcurl ask a
            // read callback for the body instead of sending an empty one.
            static const char kEmpty[] = "";
            const char* data = r.Upload ? r.Upload->data() : kEmpty;
            const auto size = static_cast<curl_off_t>(r.Upload ? r.Upload->size() : 0);
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, size));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, data));
        }
        // Setting post fields turns the request into a POST, and without them it is a GET, so
        // every other combination has to name its verb. A GET with a body would otherwise go out
        // as POST, and a DELETE without one as GET.
        if (r.Verb != WebVerb::Post && (withBody || r.Verb != WebVerb::Get))
            set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, WebVerbName(r.Verb)));

        for (const auto& h : r.Headers) {
            // "Name;" is libcurl's way to send a header with an empty value.
            const std::string line = h.Value.empty() ? h.Name + ";" : h.Name + ": " + h.Value;
            // The list keeps its own copy of the text, so the temporary line can be dropped.
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        // "Name:" removes a header libcurl would add of its own.
        if (!HasHeader(r.Headers, "Accept")) t.headers = curl_slist_append(t.headers, "Accept:");
        if (!HasHeader(r.Headers, "Expect")) t.headers = curl_slist_append(t.headers, "Expect:");
        if (withBody && !HasHeader(r.Headers, "Content-Type"))
            t.headers = curl_slist_append(t.headers, "Content-Type:");
        if (!t.headers) return false;
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
        return ok;
    }

    static WebResult ResultOf(Transfer& t, CURLcode code) {
        // The transfer's own flags are looked at first, since libcurl reports those aborts only
        // with a general code. Without them the message is libcurl's text for the code, plus the
        // detail from the error buffer when there is one.
        if (code != CURLE_OK) {
            if (t.tooLarge)
                return WebResult::NoAnswerResult(
                    fmt::format("the answer is larger than {} bytes", t.maxBody));
            if (t.downgraded) return WebResult::NoAnswerResult("a redirect from https to http was refused");
            std::string error = curl_easy_strerror(code);
            if (t.errorBuffer[0] != '\0') error += fmt::format(" ({})", t.errorBuffer);
            return WebResult::NoAnswerResult(std::move(error));
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // libcurl gives 0 when no response code was received. Any real status, 404 or 500
        // included, is returned as an answer.
        if (status <= 0) return WebResult::NoAnswerResult("the answer had no HTTP status");
        const char* contentType = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &contentType);
        // Moves the body out, so this can be called once per transfer. The content type points
        // into the easy handle and is read while that handle is alive.
        return WebResult::Answer(static_cast<int32_t>(status), std::move(t.body),
                                 contentType ? contentType : "");
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> starts;
            std::vector<uint64_t> cancels;
            {
                // The lock is held only for the swap. Callbacks and libcurl calls run without it,
                // so a done may call Start or Cancel without deadlocking.
                std::lock_guard lock(mutex);
                if (stopping) break;
                starts.swap(starting);
                cancels.swap(cancelling);
            }
            for (auto& t : starts) {
                // A transfer that fails here never enters the running map; it is freed together
                // with the local vector.
                if (!Setup(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    t->done(WebResult::NoAnswerResult("the transfer could not be set up"));
                    continue;
                }
                const uint64_t id = t->id;
                running.emplace(id, std::move(t));
            }
            for (uint64_t id : cancels) {
                auto it = running.find(id);
                if (it == running.end()) continue;
                // Removed before erasing, because erasing destroys the transfer and cleans up its
                // easy handle. The done of a cancelled transfer is not called.
                curl_multi_remove_handle(multi, it->second->easy);
                running.erase(it);
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                // Copied now, because the message is no longer valid once its handle is removed
                // from the multi handle below.
                const CURLcode code = msg->data.result;
                auto it = raw ? running.find(raw->id) : running.end();
                if (it == running.end()) continue;
                // Taken out of the map before done runs, so the transfer is no longer listed as
                // running but stays alive until the end of this round.
                std::unique_ptr<Transfer> t = std::move(it->second);
                running.erase(it);
                curl_multi_remove_handle(multi, t->easy);
                WebResult result = ResultOf(*t, code);
                // An exception leaving the thread function would terminate the process.
                try {
                    t->done(std::move(result));
                } catch (...) {
                    Log::Error("[Net] a transport completion failed");
                }
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed. A wakeup
            // sent just before this call is not lost; it makes the poll return at once.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by a shutdown are detached and freed without a result.
        for (auto& [id, t] : running) curl_multi_remove_handle(multi, t->easy);
        running.clear();
    }
};

CurlTransport::CurlTransport(CurlTransportSettings settings) : impl_(std::make_unique<Impl>()) {
    // Has to come before curl_multi_init. The settings are stored before any worker exists, so the
    // worker can read them without the lock.
    InitCurlOnce();
    impl_->settings = std::move(settings);
    impl_->multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    Shutdown();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlTransport::Shutdown() {
    std::thread worker;
    std::vector<std::unique_ptr<Impl::Transfer>> starting;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        // Moving the thread out under the lock leaves an empty one behind, so a repeated call has
        // nothing to join. The join itself waits until the lock is released, since the worker
        // needs the mutex to see the flag.
        worker = std::move(impl_->worker);
        starting.swap(impl_->starting);
    }
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
    if (worker.joinable()) worker.join();
}

uint64_t CurlTransport::Start(WebTransfer transfer, Done done) {
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(transfer);
    t->done = std::move(done);
    t->maxBody = impl_->settings.MaxBodyBytes;
    const uint64_t id = t->id;
    // Without a multi handle no worker is ever started, and done runs on the calling thread before
    // Start returns.
    if (!impl_->multi) {
        t->done(WebResult::NoAnswerResult("libcurl could not be started"));
        return id;
    }
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->stopping) {
            impl_->starting.push_back(std::move(t));
            // Created under the lock, so two threads starting their first transfers cannot both
            // make a worker.
            if (!impl_->worker.joinable()) impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
        }
    }
    // Shut down: the transfer ends at once.
    if (t) {
        t->done(WebResult::NoAnswerResult("the transport was shut down"));
        return id;
    }
    curl_multi_wakeup(impl_->multi);
    return id;
}

void CurlTransport::Cancel(uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        auto& s = impl_->starting;
        // A transfer still waiting is dropped here and never reaches libcurl. Otherwise the id
        // goes to the worker, which may be completing that transfer right now, so its done can
        // still run after Cancel has returned.
        for (auto it = s.begin(); it != s.end(); ++it)
            if ((*it)->id == id) {
                s.erase(it);
                return;
            }
        impl_->cancelling.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

}  // namespace Engine
