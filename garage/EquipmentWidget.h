#pragma once
// A pooled card of one kind of garage equipment (object id 18): the item on offer with its rows,
// its icon and a buy button, or the top level's maximum look.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "framework/factories/ScenePoolable.h"
#include "garage/model/IGarage.h"
#include "ui_framework/screens/IScreen.h"
#include "ui_framework/widgets/ItemWidgets.h"

namespace Boltwick::Garage {

struct EquipmentWidgetSettings {
    std::shared_ptr<IGarageEquipment> Equipment;
    std::vector<::UI::CustomPropertySettings> Properties;
    Engine::Ref<Engine::Sprite> Icon;
    std::string ButtonText;
    // Carried, not shown.
    bool IsOwned = false;
    bool IsMaximum = false;
    std::function<void()> MainButtonAction;
    bool IsMainButtonInteractable = false;
};

class EquipmentWidget : public Halcyra::Entities::ScenePoolable, public Halcyra::UI::IView<EquipmentWidgetSettings> {
public:
    static constexpr float kLayoutDelay = 0.1f;

    // Editor-set.
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::SceneObject> maximumStuff;
    Engine::Ref<Engine::SceneObject> buyStuff;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Transform> propertiesContent;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::Text> buttonLabel;

    const EquipmentWidgetSettings& Model() const override { return model_; }
    void Bind(EquipmentWidgetSettings model) override;
    // The property rows back to their pool.
    void Clear();

    void ReturnToPool() override;

protected:
    void OnDestroy() override;

private:
    EquipmentWidgetSettings model_;
    std::vector<Engine::Ref<::UI::CustomPropertyWidget>> properties_;
};

}  // namespace Boltwick::Garage
