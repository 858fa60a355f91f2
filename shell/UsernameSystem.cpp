/*
 * Two coroutines do the work: ReadUser starts on waking, Rename on each rename event, and both are
 * let go with Forget, so no caller waits for them. Each takes a weak pointer to the nickname data
 * before it waits on the backend and writes only if that data still exists afterwards. The events
 * tell listeners to read the data again; UsernameUpdatedEvent carries no name itself.
 */
#include "shell/UsernameSystem.h"

#include <exception>
#include <utility>

#include "backend/Auth.h"
#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Wire.h"
#include "engine/base/Log.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "http_client/ApiException.h"

namespace Boltwick::Profile::Systems {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
namespace DM = Backend::DataModel;

namespace {

// The backend's reasons for refusing the name, joined by spaces; empty when the body is no name
// record or lists none.
std::string RefusalMessage(const std::string& body) {
    DM::Auth::Error::Username refusal;
    try {
        refusal = DM::FromJson<DM::Auth::Error::Username>(body);
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("[UsernameSystem] a refused rename without a readable reason: ") +
                             error.what());
        return {};
    }
    std::string message;
    for (const std::string& line : refusal.username) {
        // The space goes in only between reasons: "Taken." and "Too short." become "Taken. Too
        // short."
        if (!message.empty()) message += ' ';
        message += line;
    }
    return message;
}

}  // namespace

void UsernameSystem::OnAwake() {
    auto* data = Core::Get<DataNickname>();
    // lock() gives an empty pointer when no shared_ptr owns the object, where shared_from_this()
    // would throw.
    dataNickname = data != nullptr ? data->weak_from_this().lock() : nullptr;
    ReadUser().Forget();
}

void UsernameSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Events::UpdateUsernameEvent>(this);
}

void UsernameSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Events::UpdateUsernameEvent>(this);
}

void UsernameSystem::handleCallback(Events::UpdateUsernameEvent arguments) {
    Rename(std::move(arguments.value)).Forget();
}

Engine::Task<void> UsernameSystem::ReadUser() {
    std::weak_ptr<DataNickname> data = dataNickname;
    DM::Auth::User user;
    try {
        user = co_await Backend::Auth::GetUser();
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("[UsernameSystem] the account could not be read: ") + error.what());
        co_return;
    }
    auto nickname = data.lock();
    if (!nickname) co_return;
    nickname->Value = user.username;
    EventsExtensions::SendGlobalEvent(this, Events::UsernameUpdatedEvent{});
}

// The name is taken by value because the coroutine outlives the handler's argument while it waits.
Engine::Task<void> UsernameSystem::Rename(std::string value) {
    std::weak_ptr<DataNickname> data = dataNickname;
    std::exception_ptr other;
    try {
        co_await Backend::Auth::SetUsername(value);
        // Written only after the backend accepted the name, so a failed rename leaves the old one.
        if (auto nickname = data.lock()) nickname->Value = value;
    } catch (const Backend::HTTP::ApiException& refusal) {
        const std::string message = RefusalMessage(refusal.body);
        if (!message.empty())
            EventsExtensions::SendGlobalEvent(this, Events::UpdateUsernameExceptionEvent{message});
    } catch (...) {
        other = std::current_exception();
    }
    // Sent on success, refusal and other errors alike, and before the rethrow, which would
    // otherwise skip it.
    EventsExtensions::SendGlobalEvent(this, Events::UsernameUpdatedEvent{});
    // Passed on: the task's sink logs it.
    if (other) std::rethrow_exception(other);
}

}  // namespace Boltwick::Profile::Systems
