#pragma once
// Keeps DataNickname in step with the account: reads the account's name when registered and
// renames the account on UpdateUsernameEvent. Every attempt ends with UsernameUpdatedEvent; a
// refusal whose body lists reasons for the name sends them first as UpdateUsernameExceptionEvent.
// A failed read changes nothing and sends nothing.
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataNickname.h"
#include "shell/ProfileEvents.h"

namespace Boltwick::Profile::Systems {

class UsernameSystem : public Halcyra::Managers::SystemBase,
                       public Halcyra::IAwake,
                       public Halcyra::IListen<Events::UpdateUsernameEvent> {
public:
    // Takes the scene's DataNickname and starts the account read.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Events::UpdateUsernameEvent arguments) override;

private:
    Engine::Task<void> ReadUser();
    Engine::Task<void> Rename(std::string value);

    std::shared_ptr<DataNickname> dataNickname;
};

}  // namespace Boltwick::Profile::Systems
