#pragma once
// Which main screen the menu shows: the state, its current and previous value, and the request
// to change it. MenuStateSystem applies the request; the menu screen controller opens the screen.
#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Menu {

// Flag values; the menu is in one state at a time.
enum class MenuStates : std::int32_t {
    None = 0,
    Garage = 1,
    Tuning = 2,
    Settings = 4,
    ChooseTrack = 8,
    Garages = 16,
    GarageEquipment = 32,
    Employers = 64,
    Equipment = 128,
    LeaderBoard = 256,
    CarShowroom = 512,
    Shop = 1024,
    Profile = 2048,
    Wheels = 4096,
    GameVideosShooting = 8192,
    GameVideosEditing = 16384,
    Notifications = 32768,
    TracksPacks = 65536,
};

class DataMenuState final : public Components::DataComponent<DataMenuState> {
public:
    // Every menu scene starts in the garage.
    Engine::ReactiveProperty<MenuStates> State{MenuStates::Garage};
    MenuStates PreviousState = MenuStates::None;
};

// Asks the menu for this state.
struct SetMenuStateEvent {
    MenuStates Value = MenuStates::None;
};

}  // namespace Boltwick::Menu
