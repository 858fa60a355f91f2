/*
 * Turns the messaging client's events into log lines. Initialize adds both handlers before it
 * starts the client, so nothing that arrives early goes unlogged, and launches the dependency
 * check last. The line builders only format text and keep no state.
 */
#include "backend/PushMessaging.h"

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Boltwick::Backend {

using Engine::Services::PushMessage;
using Engine::Services::PushMessagingClient;

std::string PushMessaging::FromLine(const PushMessage& message) {
    return "Received a new message from: " + message.From;
}

std::string PushMessaging::IdLine(const PushMessage& message) {
    return "Message ID: " + message.MessageId;
}

std::string PushMessaging::DataLine(const PushMessage& message) {
    // Data holding a=1 and b=2 gives "Message Data: a 1", a line break, "b 2" and a final line
    // break; without data only the prefix is left.
    std::string data;
    for (const auto& [key, value] : message.Data) data += key + " " + value + "\n";
    return "Message Data: " + data;
}

void PushMessaging::Initialize() {
    PushMessagingClient::TokenReceived().Add([](const std::string&) {
        // The token itself never reaches the log.
        Engine::Log::Info("Received Registration Token: ");
    });
    PushMessagingClient::MessageReceived().Add([](const PushMessage& message) {
        Engine::Log::Info(FromLine(message));
        Engine::Log::Info(IdLine(message));
        Engine::Log::Info(DataLine(message));
    });
    // If this throws, the dependency check below is not started.
    PushMessagingClient::Initialize();
    CheckDependencies().Forget();
}

// The status is only reported: the client has been started by now, and a bad result does not stop
// it.
Engine::Task<void> PushMessaging::CheckDependencies() {
    const Engine::Services::DependencyStatus status = co_await PushMessagingClient::CheckAndFixDependencies();
    if (status != Engine::Services::DependencyStatus::Available)
        Engine::Log::Error(fmt::format("[Push] could not resolve all push messaging dependencies: {}",
                                       Engine::Services::DependencyStatusName(status)));
}

}  // namespace Boltwick::Backend
