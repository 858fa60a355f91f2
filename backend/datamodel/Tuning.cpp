/*
 * Maps the tuning records to and from JSON. A container is converted through its steps, and a part
 * through its per-car settings, each by the field list of the inner record. Steps refer to parts
 * by id alone, so the two trees are read independently.
 */
#include "backend/datamodel/Tuning.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::Tuning {

namespace {

template <class R, class F>
void IndividualSettingFields(R& r, const F& field) {
    field("car_id", r.car_id);
    field("scale_x", r.scale_x);
    field("scale_y", r.scale_y);
    field("scale_z", r.scale_z);
}

template <class R, class F>
void PartFields(R& r, const F& field) {
    // Read as plain text, and it does not affect which fields follow: all three kinds of part
    // share this one list.
    field("class_name", r.class_name);
    field("id", r.id);
    field("name", r.name);
    field("description", r.description);
    field("icon_id", r.icon_id);
    field("is_owned", r.is_owned);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("is_not_buyable", r.is_not_buyable);
    field("is_open_by_default", r.is_open_by_default);
    field("is_choosed", r.is_choosed);
    field("duration", r.duration);
    field("type", r.type);
    field("max_speed_bonus", r.max_speed_bonus);
    field("acceleration_bonus", r.acceleration_bonus);
    field("control_bonus", r.control_bonus);
    field("subscribers_bonus", r.subscribers_bonus);
    field("new_subscribers", r.new_subscribers);
    field("default_object_id", r.default_object_id);
    // A list of records, each converted through IndividualSettingFields.
    field("individual_car_parts", r.individual_car_parts);
    field("drive_type", r.drive_type);
}

template <class R, class F>
void StepFields(R& r, const F& field) {
    field("class_name", r.class_name);
    field("is_open_by_default", r.is_open_by_default);
    field("is_owned", r.is_owned);
    // A 16-bit unsigned member, unlike the 32-bit id of a part, so it holds 0 to 65535.
    field("id", r.id);
    field("name", r.name);
    field("type", r.type);
    field("icon_id", r.icon_id);
    field("tuning", r.tuning);
    field("duration", r.duration);
    field("is_order_depended", r.is_order_depended);
    field("is_multi_completable", r.is_multi_completable);
}

template <class R, class F>
void ContainerFields(R& r, const F& field) {
    field("name", r.name);
    field("type", r.type);
    field("icon_id", r.icon_id);
    field("steps", r.steps);
}

}  // namespace

// The order of these lines is free: the header already declares the conversions, so Part can use
// those of IndividualSetting wherever they are defined.
BOLTWICK_WIRE_JSON(IndividualSetting, IndividualSettingFields)
BOLTWICK_WIRE_JSON(Part, PartFields)
BOLTWICK_WIRE_JSON(Step, StepFields)
BOLTWICK_WIRE_JSON(Container, ContainerFields)

}  // namespace Boltwick::Backend::DataModel::Tuning
