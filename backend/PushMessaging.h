#pragma once
// PushMessaging: the game's side of the phone's push-messaging client. It logs what arrives (a
// token's arrival without the token, which is a secret; a message with its sender, id and data)
// and has the client check what it needs on the device, logging an error when that is anything
// but available. Main thread.
#include <string>

#include "engine/services/PushMessagingClient.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class PushMessaging {
public:
    // Once per run, by the push-token sender: adds the two log handlers, starts the client and
    // starts the dependency check without waiting for it. Throws what the client's start throws;
    // the handlers added before it stay.
    static void Initialize();

    // The three log lines of a message, in order.
    static std::string FromLine(const Engine::Services::PushMessage& message);
    static std::string IdLine(const Engine::Services::PushMessage& message);
    static std::string DataLine(const Engine::Services::PushMessage& message);

private:
    static Engine::Task<void> CheckDependencies();
};

}  // namespace Boltwick::Backend
