/*
 * Sends push-messaging calls to an installed phone backend, or to a headless platform built in
 * here, and brings answers, tokens and messages back through PostToMainLoop. Both platforms and
 * the two signals live in one piece of the engine context, so handlers stay subscribed when the
 * backend is swapped. Calls go down to the platform synchronously on the main thread. What comes
 * back is queued, and a queued report looks the piece up again when it runs.
 */
#include "engine/services/PushMessagingClient.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/services/PushMessagingStandIn.h"
#include "engine/services/ServiceDetail.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesPart.h"

namespace Engine::Services {
namespace {

constexpr const char* kService = "push";

class HeadlessPushMessaging final : public IPushMessagingPlatform {
public:
    void Initialize() override {
        if (failure) {
            // Recorded before the throw, so a failed start still leaves a line: a failure text of
            // no network gives push initialize failed="no network".
            ServiceLog::Record(kService, "initialize",
                               Internal::DetailText().Text("failed", *failure).Take());
            throw std::runtime_error(*failure);
        }
        ServiceLog::Record(kService, "initialize");
    }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        ServiceLog::Record(kService, "check_dependencies",
                           Internal::DetailText().Raw("status", DependencyStatusName(status)).Take());
        // Answers inside the call, which the platform contract allows; the client's callback does
        // the deferring.
        done(status);
    }

    std::optional<std::string> failure;
    DependencyStatus status = DependencyStatus::Available;
};

struct PushMessagingPiece final : ContextPart {
    // Evaluated at each call, so a newly installed backend takes effect with the next call, while
    // standIn keeps its settings underneath.
    IPushMessagingPlatform& Platform() { return installed ? *installed : standIn; }

    HeadlessPushMessaging standIn;
    std::shared_ptr<IPushMessagingPlatform> installed;
    Signal<const std::string&> tokenReceived;
    Signal<const PushMessage&> messageReceived;
};

// Null when no engine context is live. The cast holds because MakePushMessagingPiece fills this
// slot with exactly this type.
PushMessagingPiece* PieceOrNull() {
    return static_cast<PushMessagingPiece*>(
        Engine::Detail::ServicePieceOrNull(Engine::Detail::ServicePiece::PushMessaging));
}
PushMessagingPiece& Piece() {
    return Engine::Detail::ServicePieceOf<PushMessagingPiece>(Engine::Detail::ServicePiece::PushMessaging);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the enum. With no
    // default case above, a compiler can warn about a newly added status.
    return "UnavailableOther";
}

void PushMessagingClient::Initialize() {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingClient::Initialize");
    Piece().Platform().Initialize();
}

Signal<const std::string&>& PushMessagingClient::TokenReceived() {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingClient::TokenReceived");
    return Piece().tokenReceived;
}

Signal<const PushMessage&>& PushMessagingClient::MessageReceived() {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingClient::MessageReceived");
    return Piece().messageReceived;
}

Task<DependencyStatus> PushMessagingClient::CheckAndFixDependencies() {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingClient::CheckAndFixDependencies");
    // Copied into the callbacks below, so the task can still be completed long after this call has
    // returned.
    TaskCompletionSource<DependencyStatus> source;
    Task<DependencyStatus> task = source.GetTask();
    // Handed to the main loop even when the platform answers inside the call.
    Piece().Platform().CheckAndFixDependencies([source](DependencyStatus status) {
        // Mutable because SetResult works on the captured copy. If the context ends first, this
        // closure is dropped and the task stays pending.
        PostToMainLoop([source, status]() mutable { source.SetResult(status); });
    });
    return task;
}

void PushMessagingClient::ReportToken(std::string token) {
    // The token moves into the closure because the caller may be on another thread. The piece is
    // looked up on the main loop rather than captured, so no pointer to it has to survive the
    // wait.
    PostToMainLoop([token = std::move(token)] {
        if (PushMessagingPiece* piece = PieceOrNull()) piece->tokenReceived.Raise(token);
    });
}

void PushMessagingClient::ReportMessage(PushMessage message) {
    PostToMainLoop([message = std::move(message)] {
        if (PushMessagingPiece* piece = PieceOrNull()) piece->messageReceived.Raise(message);
    });
}

void SetPushMessagingPlatform(std::shared_ptr<IPushMessagingPlatform> platform) {
    ENGINE_ASSERT_MAIN_THREAD("SetPushMessagingPlatform");
    Piece().installed = std::move(platform);
}

void PushMessagingStandIn::SetInitializeFailure(std::optional<std::string> message) {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingStandIn::SetInitializeFailure");
    Piece().standIn.failure = std::move(message);
}

void PushMessagingStandIn::SetDependencyStatus(DependencyStatus status) {
    ENGINE_ASSERT_MAIN_THREAD("PushMessagingStandIn::SetDependencyStatus");
    Piece().standIn.status = status;
}

void PushMessagingStandIn::RaiseToken(std::string token) {
    // The token itself is a secret: only its arrival is recorded.
    ServiceLog::Record(kService, "token_received");
    // Takes the same path as a phone's report, so tests see the real timing: raised on the main
    // thread in frame 10, it is heard in frame 11.
    PushMessagingClient::ReportToken(std::move(token));
}

void PushMessagingStandIn::RaiseMessage(PushMessage message) {
    // Must come before the move below, since it reads the message. The payload is reduced to its
    // size: two entries are recorded as pairs=2.
    ServiceLog::Record(kService, "message_received",
                       Internal::DetailText()
                           .Text("from", message.From)
                           .Text("id", message.MessageId)
                           .Int("pairs", static_cast<int64_t>(message.Data.size()))
                           .Take());
    PushMessagingClient::ReportMessage(std::move(message));
}

}  // namespace Engine::Services

namespace Engine::Detail {
// The ServicesPart constructor calls this through its table of makers, once for each context.
std::unique_ptr<ContextPart> MakePushMessagingPiece() {
    return std::make_unique<Services::PushMessagingPiece>();
}
}  // namespace Engine::Detail
