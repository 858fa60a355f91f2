/*
 * Keeps a garage's catalogue data together with the four equipment levels, the only values its own
 * setters can change after construction. Being owned or open is left to the Ownable and Openable
 * bases. The card view and the product view share one name and one icon but differ in their
 * description. Holders of the same object see a new level at once, whereas a copy keeps its own
 * levels, so a change to one does not reach the other.
 */
#pragma once
// A garage of the backend catalogue, shared by reference like every catalogue object.
#include <cstdint>
#include <string>

#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

class Garage final : public IGarage, public Data::Ownable, public Data::Openable {
public:
    // The icon is both the card's and the product's; the garage starts open when it is open by
    // default, owned as the owned flag says, without a product description.
    Garage(std::uint16_t id, std::string name, std::string description, std::int32_t price,
           std::int32_t premiumPrice, bool isNotBuyable, Engine::Ref<Engine::Sprite> icon,
           bool isOpenByDefault, bool isOwned, std::uint16_t sceneId, std::int32_t equipmentSlotsCount,
           std::int32_t employersSlotsCount, std::int32_t carSlotsCount, std::int32_t liftersLevel,
           std::int32_t workbrenchesLevel, std::int32_t computersLevel, std::int32_t camerasLevel);
    // The same without an icon: both icons stay empty.
    Garage(std::uint16_t id, std::string name, std::string description, std::int32_t price,
           std::int32_t premiumPrice, bool isNotBuyable, bool isOpenByDefault, bool isOwned,
           std::uint16_t sceneId, std::int32_t equipmentSlotsCount, std::int32_t employersSlotsCount,
           std::int32_t carSlotsCount, std::int32_t liftersLevel, std::int32_t workbrenchesLevel,
           std::int32_t computersLevel, std::int32_t camerasLevel);

    // IGarage
    std::uint16_t SceneId() const override { return _sceneId; }
    // The three slot counts are fixed totals from the constructor; the places still free are
    // tracked apart, in DataGarageSlots.
    std::int32_t EquipmentSlotsCount() const override { return _equipmentSlotsCount; }
    std::int32_t EmployersSlotsCount() const override { return _employersSlotsCount; }
    std::int32_t CarSlotsCount() const override { return _carSlotsCount; }
    std::int32_t LiftersLevel() const override { return _liftersLevel; }
    // Like the other level setters, stores the value as given: no range is applied and nothing is
    // announced from here.
    void SetLiftersLevel(std::int32_t value) override { _liftersLevel = value; }
    std::int32_t WorkbrenchesLevel() const override { return _workbrenchesLevel; }
    void SetWorkbrenchesLevel(std::int32_t value) override { _workbrenchesLevel = value; }
    std::int32_t ComputersLevel() const override { return _computersLevel; }
    void SetComputersLevel(std::int32_t value) override { _computersLevel = value; }
    std::int32_t CamerasLevel() const override { return _camerasLevel; }
    void SetCamerasLevel(std::int32_t value) override { _camerasLevel = value; }
    // IItem
    std::int32_t Id() const override { return _id; }
    // A reference into the garage, valid only while the garage lives; the product name returns the
    // same string.
    const std::string& Name() const override { return _name; }
    const std::string& Description() const override { return _description; }
    Engine::Ref<Engine::Sprite> Icon() const override { return _icon; }
    // IBuyable
    const std::string& ProductName() const override { return _name; }
    // Always empty, since nothing here fills it; the text given to the constructor comes back from
    // Description.
    const std::string& ProductDescription() const override { return _productDescription; }
    Engine::Ref<Engine::Sprite> ProductIcon() const override { return _productIcon; }
    std::int32_t Price() const override { return _price; }
    std::int32_t PremiumPrice() const override { return _premiumPrice; }
    bool IsNotBuyable() const override { return _isNotBuyable; }

private:
    // Wider than the constructor's 16-bit argument because Id returns 32 bits; an id given there
    // is thus between 0 and 65535.
    std::int32_t _id;
    std::string _name;
    std::string _productDescription;
    // Must stay declared before _icon: the constructor copies the icon here before moving it
    // there.
    Engine::Ref<Engine::Sprite> _productIcon;
    std::string _description;
    std::int32_t _price;
    std::int32_t _premiumPrice;
    bool _isNotBuyable;
    Engine::Ref<Engine::Sprite> _icon;
    std::uint16_t _sceneId;
    std::int32_t _equipmentSlotsCount;
    std::int32_t _employersSlotsCount;
    std::int32_t _carSlotsCount;
    std::int32_t _liftersLevel;
    std::int32_t _workbrenchesLevel;
    std::int32_t _computersLevel;
    std::int32_t _camerasLevel;
};

}  // namespace Boltwick::Garage
