/*
 * Gives each tuning system its own empty class over SystemBase, so that a scene starter has a
 * distinct type to register for it. Instances carry only what the base gives them, and the classes
 * neither refer to one another nor share state of their own. They stand in alphabetical order,
 * which says nothing about the order in which they run.
 */
#pragma once
// The tuning systems of the menu and race scenes.
// No behaviour yet: each is a plain system that the scene starters register by type, that
// holds nothing and does nothing until its feature lands.
#include "framework/core/SystemBase.h"

namespace Boltwick::Tuning::Systems {

// An empty body is enough, since the base's members are inherited and the default constructor is
// implicit. An alias of SystemBase would not do in its place: two aliases name one type, so
// registration by type could not tell them apart.
class CameraWheelsSystem : public Halcyra::Managers::SystemBase {};
// The spelling Choosed is part of the type name, as in IChoosable's IsChoosed, so changing it
// means changing each place that names the type.
class ChoosedCarBodySystem : public Halcyra::Managers::SystemBase {};
class ChoosedCarColorManagingSystem : public Halcyra::Managers::SystemBase {};
class ChoosedCarDriveTypeSystem : public Halcyra::Managers::SystemBase {};
class ChoosedCarStatsBonusesSystem : public Halcyra::Managers::SystemBase {};
class ChoosedCarTuningPartsSystem : public Halcyra::Managers::SystemBase {};
class ChoosedCarWheelsSystem : public Halcyra::Managers::SystemBase {};
class ProvideChoosedCarToVehicleManagerSystem : public Halcyra::Managers::SystemBase {};
class TuningActiveSaveLoadSystem : public Halcyra::Managers::SystemBase {};
class TuningBrandingSystem : public Halcyra::Managers::SystemBase {};
class TuningChooseSystem : public Halcyra::Managers::SystemBase {};
class TuningChoosedCarIndividualStepsSystem : public Halcyra::Managers::SystemBase {};
class TuningDriveTypeServerSyncSystem : public Halcyra::Managers::SystemBase {};
class TuningDurationSystem : public Halcyra::Managers::SystemBase {};
class TuningIndividualCarSystem : public Halcyra::Managers::SystemBase {};
class TuningInitBonusesSystem : public Halcyra::Managers::SystemBase {};
class TuningInitPartsSystem : public Halcyra::Managers::SystemBase {};
class TuningLoadFromLocalStorageSystem : public Halcyra::Managers::SystemBase {};
class TuningLocalStorageSystem : public Halcyra::Managers::SystemBase {};
class TuningManagingSystem : public Halcyra::Managers::SystemBase {};
// Related to the other ServerSync types only through SystemBase, so behaviour added to one of them
// does not reach the rest.
class TuningPaintServerSyncSystem : public Halcyra::Managers::SystemBase {};
class TuningPrePaintSystem : public Halcyra::Managers::SystemBase {};
class TuningPuttyingServerSyncSystem : public Halcyra::Managers::SystemBase {};
class TuningPuttyingSystem : public Halcyra::Managers::SystemBase {};
class TuningRustServerSyncSystem : public Halcyra::Managers::SystemBase {};
class TuningRustSystem : public Halcyra::Managers::SystemBase {};
class TuningSaveLoadPartsSystem : public Halcyra::Managers::SystemBase {};
class TuningServerSyncSystem : public Halcyra::Managers::SystemBase {};
class TuningShowProgressSystem : public Halcyra::Managers::SystemBase {};
class TuningStepsSystem : public Halcyra::Managers::SystemBase {};
class TuningUnlockNextStepSystem : public Halcyra::Managers::SystemBase {};
class TuningUnlockSystem : public Halcyra::Managers::SystemBase {};
class TuningWheelsManagingSystem : public Halcyra::Managers::SystemBase {};
class UITuningProgressbarsSystem : public Halcyra::Managers::SystemBase {};
class UITuningSystem : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Tuning::Systems
