/*
 * Gives each owned-item record one list of its JSON members, from which the macro lines at the end
 * define both to_json and from_json. A list hands field a member name and a reference; R deduces
 * as const for writing and plain for reading, so both directions share names and order.
 */
#include "backend/datamodel/User.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::User {

namespace {

template <class R, class F>
void PartFields(R& r, const F& field) {
    field("id", r.id);
    field("part", r.part);
}

template <class R, class F>
void CarDataFields(R& r, const F& field) {
    field("paint_color", r.paint_color);
    field("drive_type", r.drive_type);
}

template <class R, class F>
void CarFields(R& r, const F& field) {
    field("id", r.id);
    field("car", r.car);
    // Nested records convert through their own lists, PartFields and CarDataFields.
    field("parts", r.parts);
    field("data", r.data);
}

template <class R, class F>
void GarageFields(R& r, const F& field) {
    field("id", r.id);
    field("garage", r.garage);
}

template <class R, class F>
void EmployerFields(R& r, const F& field) {
    field("id", r.id);
    field("user", r.user);
    field("employer", r.employer);
}

template <class R, class F>
void EquipmentFields(R& r, const F& field) {
    field("id", r.id);
    field("user", r.user);
    field("equipment", r.equipment);
}

}  // namespace

BOLTWICK_WIRE_JSON(Part, PartFields)
BOLTWICK_WIRE_JSON(Car::Data, CarDataFields)
BOLTWICK_WIRE_JSON(Car, CarFields)
BOLTWICK_WIRE_JSON(Garage, GarageFields)
BOLTWICK_WIRE_JSON(Employer, EmployerFields)
BOLTWICK_WIRE_JSON(Equipment, EquipmentFields)

}  // namespace Boltwick::Backend::DataModel::User
