/*
 * Builds a catalogue car by moving the strings, brand and tuning steps into place and copying the
 * plain values.
 */
#include "garage/model/Car.h"

#include <utility>

namespace Boltwick::Garage {

// Openable takes the flag twice, so the default and the starting state agree. The two prices and
// the five floats are neighbours of one type: swapping them in a call still compiles. The part ids
// are not arguments; their starting values stand beside the fields in the header.
Car::Car(std::int32_t id, std::string name, bool isOpenByDefault, std::shared_ptr<IBrand> brand,
         std::int32_t price, std::int32_t premiumPrice, bool isNotBuyable, float mass, float enginePower,
         float acceleration, float speed, float breaks, std::int32_t subscribers, Engine::Color paintColor,
         Halcyra::Enums::ObjectsId templateId, ::Boltwick::Garage::DriveType driveType,
         std::vector<Tuning::TuningStepId> individualTuningSteps, Halcyra::Enums::ObjectsId dummyTemplateId)
    : Ownable(false),
      Openable(isOpenByDefault, isOpenByDefault),
      _id(id),
      _name(std::move(name)),
      _brand(std::move(brand)),
      _price(price),
      _premiumPrice(premiumPrice),
      _isNotBuyable(isNotBuyable),
      _mass(mass),
      _enginePower(enginePower),
      _acceleration(acceleration),
      _speed(speed),
      _breaks(breaks),
      _subscribers(subscribers),
      _paintColor(paintColor),
      _templateId(templateId),
      _dummyTemplateId(dummyTemplateId),
      _individualTuningSteps(std::move(individualTuningSteps)),
      _driveType(driveType) {}

}  // namespace Boltwick::Garage
