#pragma once
// A pooled card of a product on sale (object id 15): its localized name, its price, its icon as
// the background, one property row per property, and a buy button that buys it in soft money.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/factories/ScenePoolable.h"
#include "garage/model/IBuyable.h"
#include "ui_framework/screens/IScreen.h"
#include "ui_framework/widgets/ItemWidgets.h"

namespace Boltwick::Career {

struct BuyableItemWidgetSettings {
    std::shared_ptr<Economic::IBuyable> Item;
    // Drawn as sold, not buyable (a garage below the current one).
    bool IsSold = false;
    std::vector<::UI::CustomPropertySettings> Properties;
    // Called after a successful purchase, once the item is owned.
    std::function<void()> SuccessBuyCallback;
};

class BuyableItemWidget : public Halcyra::Entities::ScenePoolable,
                          public Halcyra::UI::IView<BuyableItemWidgetSettings> {
public:
    // Editor-set; every part may be left empty.
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::Text> priceLabel;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Transform> propertiesContent;
    Engine::Ref<Engine::Button> buyButton;
    // The three looks: buy (neither owned nor sold), bought (owned, not sold), sold.
    Engine::Ref<Engine::SceneObject> buyStuff;
    Engine::Ref<Engine::SceneObject> boughtStuff;
    Engine::Ref<Engine::SceneObject> soldStuff;

    const BuyableItemWidgetSettings& Model() const override { return model_; }
    // Property rows of an earlier bind go back to their pool first.
    void Bind(BuyableItemWidgetSettings model) override;
    // The purchase the buy button makes: BuyProductEvent in soft money; its success owns the item,
    // then calls SuccessBuyCallback.
    void Buy();

    void ReturnToPool() override;

protected:
    void OnDestroy() override;

private:
    void ClearProperties();

    BuyableItemWidgetSettings model_;
    std::vector<Engine::Ref<::UI::CustomPropertyWidget>> properties_;
};

}  // namespace Boltwick::Career
