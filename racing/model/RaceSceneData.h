#pragma once
// The race and track data components the scene starters register by type: the start countdown
// (the race starters give it its seconds), the stat bonuses from tuning, the track chosen in the
// menu and the race's time, pause, laps, checkpoints and drift limits. Apart from the countdown
// and the bonuses they hold nothing yet.
#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

class DataCountDown final : public Components::DataComponent<DataCountDown> {
public:
    bool IsCounting = false;
    // Seconds left of the start countdown.
    float Value = 0;
};

// What installed tuning adds to the chosen car's base stats.
class DataMaxSpeedBonus final : public Components::DataComponent<DataMaxSpeedBonus> {
public:
    float Value = 0;
};

class DataAccelerationBonus final : public Components::DataComponent<DataAccelerationBonus> {
public:
    float Value = 0;
};

class DataControllsBonus final : public Components::DataComponent<DataControllsBonus> {
public:
    float Value = 0;
};

class DataTrack final : public Components::DataComponent<DataTrack> {};
class DataGameTime final : public Components::DataComponent<DataGameTime> {};
class DataGamePause final : public Components::DataComponent<DataGamePause> {};
class DataConfigSceneLoading final : public Components::DataComponent<DataConfigSceneLoading> {};
class DataCheckpoint final : public Components::DataComponent<DataCheckpoint> {};
class DataLaps final : public Components::DataComponent<DataLaps> {};
class DataDriftCheckpoints final : public Components::DataComponent<DataDriftCheckpoints> {};
class DataDriftTimeLimit final : public Components::DataComponent<DataDriftTimeLimit> {};

}  // namespace Boltwick::Game
