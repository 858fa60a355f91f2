/*
 * Fills a garage in one place: the constructor without an icon hands everything to the full one,
 * so a new field needs setting only there.
 */
#include "garage/model/Garage.h"

#include <utility>

namespace Boltwick::Garage {

// The icon is copied into _productIcon first and moved into _icon later. That is right only
// because the header declares _productIcon before _icon; with the declarations swapped, the copy
// would be taken from an icon already moved away. The description argument goes to the card alone,
// not to the product description.
Garage::Garage(std::uint16_t id, std::string name, std::string description, std::int32_t price,
               std::int32_t premiumPrice, bool isNotBuyable, Engine::Ref<Engine::Sprite> icon,
               bool isOpenByDefault, bool isOwned, std::uint16_t sceneId, std::int32_t equipmentSlotsCount,
               std::int32_t employersSlotsCount, std::int32_t carSlotsCount, std::int32_t liftersLevel,
               std::int32_t workbrenchesLevel, std::int32_t computersLevel, std::int32_t camerasLevel)
    : Ownable(isOwned),
      Openable(isOpenByDefault, isOpenByDefault),
      _id(id),
      _name(std::move(name)),
      _productIcon(icon),
      _description(std::move(description)),
      _price(price),
      _premiumPrice(premiumPrice),
      _isNotBuyable(isNotBuyable),
      _icon(std::move(icon)),
      _sceneId(sceneId),
      _equipmentSlotsCount(equipmentSlotsCount),
      _employersSlotsCount(employersSlotsCount),
      _carSlotsCount(carSlotsCount),
      _liftersLevel(liftersLevel),
      _workbrenchesLevel(workbrenchesLevel),
      _computersLevel(computersLevel),
      _camerasLevel(camerasLevel) {}

// The null icon stands where the full constructor expects one; the other arguments keep their
// order, so a parameter added there must be added here too.
Garage::Garage(std::uint16_t id, std::string name, std::string description, std::int32_t price,
               std::int32_t premiumPrice, bool isNotBuyable, bool isOpenByDefault, bool isOwned,
               std::uint16_t sceneId, std::int32_t equipmentSlotsCount, std::int32_t employersSlotsCount,
               std::int32_t carSlotsCount, std::int32_t liftersLevel, std::int32_t workbrenchesLevel,
               std::int32_t computersLevel, std::int32_t camerasLevel)
    : Garage(id, std::move(name), std::move(description), price, premiumPrice, isNotBuyable, nullptr,
             isOpenByDefault, isOwned, sceneId, equipmentSlotsCount, employersSlotsCount, carSlotsCount,
             liftersLevel, workbrenchesLevel, computersLevel, camerasLevel) {}

}  // namespace Boltwick::Garage
