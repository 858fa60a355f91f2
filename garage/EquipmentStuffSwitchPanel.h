#pragma once
// The staff-or-equipment switch panel (screen 15) over the employees and equipment screens: two
// tabs, each switching the menu to its screen.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Panel.h"
#include "ui_framework/widgets/Switcher.h"

namespace Boltwick::Garage {

enum class EquipmentStaffState : std::int32_t { Staff = 0, Equipment = 1 };

class EquipmentStuffSwitchPanelSettings : public Halcyra::UI::IPanelSettings {
public:
    EquipmentStuffSwitchPanelSettings() = default;
    explicit EquipmentStuffSwitchPanelSettings(EquipmentStaffState state) : State(state) {}

    EquipmentStaffState State = EquipmentStaffState::Staff;

    Halcyra::UI::PanelPriority Priority() const override { return Halcyra::UI::PanelPriority::None; }
};

class EquipmentStuffSwitchPanel : public Halcyra::UI::Panel::Panel<EquipmentStuffSwitchPanelSettings> {
public:
    static constexpr float kLayoutDelay = 0.1f;

    EquipmentStuffSwitchPanel() = default;
    // A copy listens to no switcher until it is initialised.
    EquipmentStuffSwitchPanel(const EquipmentStuffSwitchPanel& other)
        : Panel<EquipmentStuffSwitchPanelSettings>(other),
          staffButton(other.staffButton),
          equipmentButton(other.equipmentButton),
          layoutGroup(other.layoutGroup) {}

    // Editor-set.
    Engine::Ref<::UI::Switcher> staffButton;
    Engine::Ref<::UI::Switcher> equipmentButton;
    Engine::Ref<Engine::Transform> layoutGroup;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::EquipmentStaffSwitchPanel); }
    void Initialize() override;
    void Setup(std::shared_ptr<EquipmentStuffSwitchPanelSettings> newSettings) override;
    // Exactly the state's tab on; a tab switched on sends its menu state.
    void SetState(EquipmentStaffState state);

protected:
    void OnDestroy() override;

private:
    void StopListening();

    std::uint64_t _staffHandle = 0;
    std::uint64_t _equipmentHandle = 0;
};

}  // namespace Boltwick::Garage
