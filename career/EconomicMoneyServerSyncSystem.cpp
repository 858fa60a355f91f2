/*
 * Loads both balances from the backend on awake, then sends the current balances back after each
 * money event. Nothing is written until both reads succeed, so local starting values cannot
 * overwrite the stored ones. Each currency has its own channel, which allows one request at a time
 * and remembers only the newest balance that arrived meanwhile.
 */
#include "career/EconomicMoneyServerSyncSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "backend/Api.h"
#include "backend/Profile.h"
#include "career/CoreData.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Career::Systems {

using Halcyra::Extensions::EventsExtensions;

void EconomicMoneyServerSyncSystem::OnAwake() {
    _dataSoftMoney = FetchFromCore<DataSoftMoney>();
    _dataHardMoney = FetchFromCore<DataHardMoney>();
    // Load gets a weak pointer, so a slow request does not keep this system alive.
    // shared_from_this needs the system to be owned by a shared_ptr already.
    Load(std::static_pointer_cast<EconomicMoneyServerSyncSystem>(shared_from_this())).Forget();
}

void EconomicMoneyServerSyncSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddMoneyEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveMoneyEvent>(this);
}

void EconomicMoneyServerSyncSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddMoneyEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveMoneyEvent>(this);
}

void EconomicMoneyServerSyncSystem::Dispose() {
    // Load checks this flag after each wait, since the object may be disposed while something
    // still holds it.
    _isDisposed = true;
    SystemBase::Dispose();
}

// The event's amount is unused: WriteBack reads the balance itself, so the change must already be
// applied there to be sent.
void EconomicMoneyServerSyncSystem::handleCallback(AddMoneyEvent) {
    WriteBack();
}

void EconomicMoneyServerSyncSystem::handleCallback(RemoveMoneyEvent) {
    WriteBack();
}

// Ranges from 0 to 4: each channel counts its running request and its waiting value.
int EconomicMoneyServerSyncSystem::PendingWrites() const {
    auto count = [](const Channel& c) { return (c.IsWriting ? 1 : 0) + (c.Waiting ? 1 : 0); };
    return count(*_soft) + count(*_hard);
}

Engine::Task<void> EconomicMoneyServerSyncSystem::Load(std::weak_ptr<EconomicMoneyServerSyncSystem> weak) {
    try {
        auto softRequest = Backend::Api::GetSoftMoneyAsync();
        const std::int32_t soft = co_await std::move(softRequest);
        auto self = weak.lock();
        if (self == nullptr || self->_isDisposed) co_return;
        if (self->_dataSoftMoney) self->_dataSoftMoney->Money.SetValue(soft);
        // Releases ownership before the second wait; it is locked again afterwards.
        self.reset();
        auto hardRequest = Backend::Api::GetHardMoneyAsync();
        const std::int32_t hard = co_await std::move(hardRequest);
        self = weak.lock();
        if (self == nullptr || self->_isDisposed) co_return;
        if (self->_dataHardMoney) self->_dataHardMoney->Money.SetValue(hard);
        // Reached only after both reads. If the second fails, the soft balance already set stays,
        // but writing back remains off.
        self->_isSynced = true;
        EventsExtensions::SendGlobalEvent(self.get(), MoneyValueSyncedEvent{});
    } catch (const std::exception& e) {
        Engine::Log::Error(
            std::string("[EconomicMoneyServerSyncSystem] the balances could not be read; the scene "
                        "writes none back: ") +
            e.what());
    }
}

void EconomicMoneyServerSyncSystem::WriteBack() {
    if (!_isSynced) return;
    if (_dataSoftMoney) Write(_soft, _dataSoftMoney->Money.Value());
    if (_dataHardMoney) Write(_hard, _dataHardMoney->Money.Value());
}

void EconomicMoneyServerSyncSystem::Write(const std::shared_ptr<Channel>& channel, std::int32_t value) {
    if (channel->IsWriting) {
        channel->Waiting = value;
        return;
    }
    // Set before Send starts, because Send clears it at the end and could finish before returning
    // here.
    channel->IsWriting = true;
    Send(channel, value).Forget();
}

// The coroutine holds its own share of the channel, so a running or waiting write can finish after
// the system is gone.
Engine::Task<void> EconomicMoneyServerSyncSystem::Send(std::shared_ptr<Channel> channel, std::int32_t value) {
    for (;;) {
        bool taken = false;
        try {
            auto request = Backend::Profile::UpdateProfile(channel->Field, value);
            co_await std::move(request);
            taken = true;
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("[EconomicMoneyServerSyncSystem] the backend did not take ") +
                                 channel->Field + " " + std::to_string(value) + ": " + e.what());
        }
        // If 90 and then 80 arrive while 100 is being sent, only 80 follows. A failed write is not
        // repeated by itself: with nothing waiting the loop ends, and the next money event sends
        // the balance again.
        if (!channel->Waiting) break;
        // Only the newest balance is worth sending; one equal to what the backend just took needs
        // no request.
        const std::int32_t next = *channel->Waiting;
        channel->Waiting.reset();
        // After a failure an equal value is still sent, since the backend never took it.
        if (taken && next == value) break;
        value = next;
    }
    channel->IsWriting = false;
}

}  // namespace Boltwick::Career::Systems
