/*
 * Converts the catalogue and its records to and from JSON by pairing wire keys with the members
 * that hold their values. Each field list is a template run in both directions: with a Writer over
 * a const record, and with a Reader over a mutable one. Reading starts at the whole catalogue and
 * goes down through its lists to the fields of a single record; writing takes the same path. The
 * key is the string and not the member's name, so renaming a member leaves the wire form alone,
 * while changing a string breaks the exchange with the backend.
 */
#include "backend/datamodel/Data.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel {

namespace {

// R is deduced as const Car when to_json calls and as Car when from_json does, which lets one body
// either read the members or assign to them. The visitor comes by const reference because the
// macro passes a temporary; a Writer can still change the JSON, since it holds a reference to it.
// A member added to Car but not listed here still compiles, yet is neither written nor read, so a
// round trip loses it.
template <class R, class F>
void CarFields(R& r, const F& field) {
    field("id", r.id);
    field("name", r.name);
    field("is_open_by_default", r.is_open_by_default);
    field("brand", r.brand);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("is_not_buyable", r.is_not_buyable);
    field("mass", r.mass);
    field("engine_power", r.engine_power);
    field("acceleration", r.acceleration);
    field("speed", r.speed);
    field("breaks", r.breaks);
    field("subscribers", r.subscribers);
    // T is deduced as exactly Engine::Color here, so the visitor takes its colour branch,
    // ColorValue or ReadColor, instead of the generic Json calls.
    field("paint_color", r.paint_color);
    field("prefab_id", r.prefab_id);
    field("drive_type", r.drive_type);
    field("individual_tuning_steps", r.individual_tuning_steps);
    field("dummy_prefab_id", r.dummy_prefab_id);
}

template <class R, class F>
void GarageFields(R& r, const F& field) {
    field("id", r.id);
    field("name", r.name);
    field("description", r.description);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("is_not_buyable", r.is_not_buyable);
    field("icon_id", r.icon_id);
    field("is_open_by_default", r.is_open_by_default);
    field("is_owned", r.is_owned);
    field("scene_id", r.scene_id);
    field("equipment_slots_count", r.equipment_slots_count);
    field("employers_slots_count", r.employers_slots_count);
    field("car_slots_count", r.car_slots_count);
    field("lifters_level", r.lifters_level);
    // This spelling is the wire key and must stay letter for letter. It differs from the
    // enumerator Workbrencehs, so a text search for one does not find the other.
    field("workbrenches_level", r.workbrenches_level);
    field("computers_level", r.computers_level);
    field("cameras_level", r.cameras_level);
}

template <class R, class F>
void EmployerFields(R& r, const F& field) {
    field("id", r.id);
    field("name", r.name);
    field("description", r.description);
    field("icon_id", r.icon_id);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("is_not_buyable", r.is_not_buyable);
    field("character_id", r.character_id);
    // Crosses the wire as an integer: CarPainter is 2, not its name.
    field("specialization", r.specialization);
    field("engine_tuning_speed_bonus", r.engine_tuning_speed_bonus);
    field("transmission_tuning_speed_bonus", r.transmission_tuning_speed_bonus);
    field("suspension_tuning_speed_bonus", r.suspension_tuning_speed_bonus);
    field("breaks_tuning_speed_bonus", r.breaks_tuning_speed_bonus);
    field("body_tuning_speed_bonus", r.body_tuning_speed_bonus);
    field("subscribers_bonus", r.subscribers_bonus);
    field("daily_revenue_bonus", r.daily_revenue_bonus);
}

template <class R, class F>
void EquipmentFields(R& r, const F& field) {
    field("id", r.id);
    field("name", r.name);
    field("description", r.description);
    field("icon_id", r.icon_id);
    field("is_owned", r.is_owned);
    field("price", r.price);
    field("premium_price", r.premium_price);
    field("is_not_buyable", r.is_not_buyable);
    field("is_open_by_default", r.is_open_by_default);
    // Bound to a plain integer member, so Cameras is simply 4 here and no enumeration is involved.
    field("type", r.type);
    field("equipment_level", r.equipment_level);
    field("allow_suspension_breaks_tuning", r.allow_suspension_breaks_tuning);
    field("allow_engine_transmission_tuning", r.allow_engine_transmission_tuning);
    field("suspension_breaks_tuning_speed_bonus", r.suspension_breaks_tuning_speed_bonus);
    field("engine_transmission_tuning_speed_bonus", r.engine_transmission_tuning_speed_bonus);
    field("subscribers_per_race_bonus", r.subscribers_per_race_bonus);
    field("video_shooting_speed_bonus", r.video_shooting_speed_bonus);
    field("video_editing_speed_bonus", r.video_editing_speed_bonus);
}

template <class R, class F>
void BalanceFields(R& r, const F& field) {
    field("exp_race_const", r.exp_race_const);
    field("exp_tuning_const", r.exp_tuning_const);
    field("exp_level_up_const", r.exp_level_up_const);
    field("level_in_formula_multi", r.level_in_formula_multi);
    field("soft_money_daily_const", r.soft_money_daily_const);
    field("soft_money_race_n_place_const", r.soft_money_race_n_place_const);
    field("subscribers_race_n_place_const", r.subscribers_race_n_place_const);
    field("subscribers_left_inactive_const", r.subscribers_left_inactive_const);
    field("soft_money_race_first_place_const", r.soft_money_race_first_place_const);
    field("soft_money_race_second_place_const", r.soft_money_race_second_place_const);
    field("soft_money_race_third_place_const", r.soft_money_race_third_place_const);
    field("subscribers_race_first_place_const", r.subscribers_race_first_place_const);
    field("subscribers_race_second_place_const", r.subscribers_race_second_place_const);
    field("subscribers_race_third_place_const", r.subscribers_race_third_place_const);
    field("soft_money_daily_channel_director_multi", r.soft_money_daily_channel_director_multi);
    field("subscribers_tuning_video_operator_multi", r.subscribers_tuning_video_operator_multi);
    field("reward_hard_money", r.reward_hard_money);
}

// The lists hold records with conversions of their own, so one car in "cars" ends up in CarFields.
// Parts and containers use the conversions from the Tuning namespace, and videos those from the
// GameVideo namespace.
template <class R, class F>
void DataFields(R& r, const F& field) {
    field("cars", r.cars);
    field("parts", r.parts);
    field("garages", r.garages);
    field("tuning_containers", r.tuning_containers);
    field("employers", r.employers);
    field("equipments", r.equipments);
    field("balance", r.balance);
    field("game_videos", r.game_videos);
}

}  // namespace

// These stand outside the unnamed namespace because they define the functions the header declares;
// inside it they would be separate, file-local functions. They also have to follow the field
// lists, which the expanded bodies call by name.
BOLTWICK_WIRE_JSON(Car, CarFields)
BOLTWICK_WIRE_JSON(Garage, GarageFields)
BOLTWICK_WIRE_JSON(Employer, EmployerFields)
BOLTWICK_WIRE_JSON(Equipment, EquipmentFields)
BOLTWICK_WIRE_JSON(Balance, BalanceFields)
BOLTWICK_WIRE_JSON(Data, DataFields)

}  // namespace Boltwick::Backend::DataModel
