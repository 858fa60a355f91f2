#include "engine/services/Services.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/services/ServicesPart.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"

namespace Engine {
namespace Detail {
namespace {

// Sizes both the table of makers and the array of pieces. A new ServicePiece needs its maker at
// the same position: a missing last entry would be a null pointer that the constructor calls.
constexpr int kPieces = static_cast<int>(ServicePiece::Count);

using Maker = std::unique_ptr<ContextPart> (*)();
// In ServicePiece order.
constexpr Maker kMakers[kPieces] = {MakeNotificationsPiece, MakePushMessagingPiece, MakeAdsPiece,
                                    MakeAnalyticsPiece};

struct Delivery {
    // The first frame whose update tick may run it (0: the next tick that runs).
    int64_t readyFrame;
    std::function<void()> fn;
};

void Drain();

struct ServicesPart final : ContextPart {
    ServicesPart() {
        hook = PlayerLoop::AddHook(LoopPhase::UpdateTick, &Drain);
        for (int i = 0; i < kPieces; ++i) pieces[i] = kMakers[i]();
    }
    ~ServicesPart() override {
        // Reverse of the order of creation, and done by hand so the pieces go while the hook,
        // queue and record still exist.
        for (int i = kPieces - 1; i >= 0; --i) pieces[i].reset();
        PlayerLoop::RemoveHook(hook);
        // The real one: a file system a test injected may be gone by now.
        if (logFd >= 0) FileSystem::Real().Close(logFd);
    }
    // Drops the callbacks that still wait, so none reaches a later context, then ends the pieces.
    // Calls made while the scenes end afterwards are still recorded.
    void Stop() override {
        // The callbacks are swapped out and destroyed outside the lock. Destroying a captured
        // object may run code that posts again, which would deadlock on inboxMutex if it were
        // still held; now such a post just finds the inbox closed.
        std::vector<Delivery> dropped;
        {
            std::lock_guard lock(inboxMutex);
            inboxClosed = true;
            dropped.swap(inbox);
        }
        dropped.clear();
        for (int i = kPieces - 1; i >= 0; --i) pieces[i]->Stop();
    }

    std::mutex inboxMutex;
    std::vector<Delivery> inbox;
    bool inboxClosed = false;

    std::mutex recordMutex;
    std::vector<Services::ServiceCall> calls;
    // The services log as last opened; reopened when the data folder changes.
    std::string logPath;
    // -1 means not open; the next Record then tries to open the file again.
    int logFd = -1;
    // The file whose failure was reported, so a broken folder costs one warning.
    std::string warnedPath;

    int hook = 0;
    std::unique_ptr<ContextPart> pieces[kPieces];
};

ServicesPart* PartOrNullHere() {
    return static_cast<ServicesPart*>(PartOrNull(ContextSlot::Services));
}

void Drain() {
    ServicesPart* part = PartOrNullHere();
    if (!part) return;
    const int64_t frame = Time::FrameCount();
    std::vector<Delivery> ready;
    {
        std::lock_guard lock(part->inboxMutex);
        std::vector<Delivery> later;
        // Splits the queue without changing the order in either half. Work posted on the main
        // thread in frame 10 has readyFrame 11, so a drain in frame 10 keeps it and one in frame
        // 11 runs it.
        for (auto& d : part->inbox) (d.readyFrame <= frame ? ready : later).push_back(std::move(d));
        part->inbox.swap(later);
    }
    // Runs without the lock, so a callback may post more work; that lands in the inbox and not in
    // this list, so the loop ends.
    for (auto& d : ready) {
        try {
            d.fn();
        } catch (...) {
            LogCallbackException("service callback");
        }
    }
}

// A write may take only part of the bytes: if 60 of 100 go through, the next round sends the other
// 40. On false, errno still holds the reason for the caller.
bool WriteWhole(IFileSystem& fs, int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = fs.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Appends the line under the record's lock; the problem to log (outside the lock), if any.
std::optional<std::string> AppendLine(ServicesPart& part, const std::string& line) {
    IFileSystem& fs = FileSystem::Default();
    // With no data folder the call stays in memory only, without a warning.
    std::optional<std::string> path = DataPath(Services::ServiceLog::kFileName);
    if (!path) return std::nullopt;
    if (*path != part.logPath) {
        if (part.logFd >= 0) fs.Close(part.logFd);
        part.logFd = -1;
        part.logPath = *path;
    }
    std::string problem;
    if (part.logFd < 0) {
        // Append mode puts each write at the end of the file, and close-on-exec keeps the
        // descriptor out of programs the process starts. The 0600 applies only when the file is
        // created here.
        part.logFd = fs.Open(*path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (part.logFd < 0) {
            problem = std::string("cannot open it: ") + std::strerror(errno);
        } else {
            // A file left by someone else keeps its mode on open: take it back to owner-only.
            struct stat st {};
            // 077 selects the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves
            // 0 and is not touched.
            if (::fstat(part.logFd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(part.logFd, 0600);
        }
    }
    if (part.logFd >= 0 && !WriteWhole(fs, part.logFd, line)) {
        // The error text is taken before Close, which may change errno.
        problem = std::string("cannot write it: ") + std::strerror(errno);
        fs.Close(part.logFd);
        part.logFd = -1;
    }
    if (problem.empty() || part.warnedPath == *path) return std::nullopt;
    part.warnedPath = *path;
    return "[Services] the services log " + *path + ": " + problem + "; calls are kept in memory only";
}

}  // namespace

ContextPart* ServicePieceOrNull(ServicePiece piece) {
    ServicesPart* part = PartOrNullHere();
    return part ? part->pieces[static_cast<int>(piece)].get() : nullptr;
}

std::unique_ptr<ContextPart> MakeServicesPart() {
    return std::make_unique<ServicesPart>();
}

}  // namespace Detail

namespace Services {

std::string ServiceCall::Line() const {
    std::string line = Service + " " + Name;
    if (!Detail.empty()) line += " " + Detail;
    return line;
}

void ServiceLog::Record(std::string service, std::string name, std::string detail) {
    Detail::ServicesPart* part = Detail::PartOrNullHere();
    if (!part) return;
    ServiceCall call{std::move(service), std::move(name), std::move(detail)};
    // Built before call is moved into the record below.
    const std::string line = call.Line() + "\n";
    std::optional<std::string> problem;
    {
        // Held over both steps, so memory and file list the calls in the same order.
        std::lock_guard lock(part->recordMutex);
        part->calls.push_back(std::move(call));
        problem = Detail::AppendLine(*part, line);
    }
    // Logged after the lock is released, so a log handler that itself records a call cannot
    // deadlock.
    if (problem) Log::Warning(*problem);
}

std::vector<ServiceCall> ServiceLog::Calls() {
    Detail::ServicesPart* part = Detail::PartOrNullHere();
    if (!part) return {};
    std::lock_guard lock(part->recordMutex);
    return part->calls;
}

std::vector<ServiceCall> ServiceLog::Calls(std::string_view service) {
    std::vector<ServiceCall> all = Calls();
    std::vector<ServiceCall> some;
    for (auto& c : all)
        if (c.Service == service) some.push_back(std::move(c));
    return some;
}

std::string ServiceLog::Quote(std::string_view text) {
    // An indent of -1 keeps the output on one line, and false leaves non-ASCII text readable. The
    // replace handler matters because dump throws on invalid UTF-8 by default.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PostToMainLoop(std::function<void()> fn) {
    Detail::ServicesPart* part = Detail::PartOrNullHere();
    if (!part || !fn) return;
    // 0 is never above the current frame, so work from other threads is due at the next drain.
    const int64_t readyFrame = IsMainThread() ? Time::FrameCount() + 1 : 0;
    std::lock_guard lock(part->inboxMutex);
    // Checked under the lock Stop takes to set the flag: a post either gets in before the swap and
    // is dropped with the rest, or is refused here.
    if (part->inboxClosed) return;
    part->inbox.push_back({readyFrame, std::move(fn)});
}

}  // namespace Services
}  // namespace Engine
