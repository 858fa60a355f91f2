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

void to_json(Engine::Json::Value& json, const Part& record) {
    PartFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Part& record) {
    PartFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Car::Data& record) {
    CarDataFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Car::Data& record) {
    CarDataFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Car& record) {
    CarFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Car& record) {
    CarFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Garage& record) {
    GarageFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Garage& record) {
    GarageFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Employer& record) {
    EmployerFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Employer& record) {
    EmployerFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Equipment& record) {
    EquipmentFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Equipment& record) {
    EquipmentFields(record, Detail::Reader{json});
}

}  // namespace Boltwick::Backend::DataModel::User
