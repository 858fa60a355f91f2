#pragma once
// The tutorial's task runner and systems, which the menu and race starters register by type.
// No behaviour yet: each holds nothing and does nothing until the tutorial lands.
#include "framework/core/SystemBase.h"

namespace Boltwick::Tasks {

// Runs the tutorial's tasks; the menu registers it among its managers.
class TasksController : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Tasks

namespace Boltwick::Tasks::Systems {

class TasksRegisterSystem : public Halcyra::Managers::SystemBase {};
class TasksSaveLoadSystem : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Tasks::Systems

namespace Boltwick::Tutorial::Systems {

class TutorialGameSystem : public Halcyra::Managers::SystemBase {};
class TutorialMenuSystem : public Halcyra::Managers::SystemBase {};
class TutorialSkipSystem : public Halcyra::Managers::SystemBase {};
class TutorialStartOnGarageSpawnedSystem : public Halcyra::Managers::SystemBase {};
class TutorialStartOnLaunchSystem : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Tutorial::Systems
