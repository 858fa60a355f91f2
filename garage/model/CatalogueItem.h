#pragma once
// The card and the price of a catalogue thing on plain fields, shared by the catalogue classes
// whose product name, description and icon are their own.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IItem.h"

namespace Boltwick::Inventory {

class CatalogueItem : public virtual IItem, public virtual Economic::IBuyable {
public:
    // IItem
    std::int32_t Id() const override { return _id; }
    const std::string& Name() const override { return _name; }
    const std::string& Description() const override { return _description; }
    Engine::Ref<Engine::Sprite> Icon() const override { return _icon; }
    // IBuyable: the product is the item itself.
    const std::string& ProductName() const override { return _name; }
    const std::string& ProductDescription() const override { return _description; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return _icon; }
    std::int32_t Price() const override { return _price; }
    std::int32_t PremiumPrice() const override { return _premiumPrice; }
    bool IsNotBuyable() const override { return _isNotBuyable; }

protected:
    CatalogueItem(std::int32_t id, std::string name, std::string description,
                  Engine::Ref<Engine::Sprite> icon, std::int32_t price, std::int32_t premiumPrice,
                  bool isNotBuyable)
        : _id(id),
          _name(std::move(name)),
          _description(std::move(description)),
          _icon(std::move(icon)),
          _price(price),
          _premiumPrice(premiumPrice),
          _isNotBuyable(isNotBuyable) {}

private:
    std::int32_t _id;
    std::string _name;
    std::string _description;
    Engine::Ref<Engine::Sprite> _icon;
    std::int32_t _price;
    std::int32_t _premiumPrice;
    bool _isNotBuyable;
};

}  // namespace Boltwick::Inventory
