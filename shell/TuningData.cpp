/*
 * Connects the four tuning records to JSON through the shared field helpers; the keys and the
 * choice of saved members live in each record's SaveFields in the header, so a format change is
 * made there.
 */
#include "shell/TuningData.h"

#include "engine/base/MathJson.h"
#include "framework/storage/SaveFields.h"

namespace Boltwick::Tuning {

using Framework::Data::SaveFieldsFromJson;
using Framework::Data::SaveFieldsToJson;

void to_json(Engine::Json::Value& json, const TuningData& data) {
    SaveFieldsToJson(json, data);
}
void from_json(const Engine::Json::Value& json, TuningData& data) {
    SaveFieldsFromJson(json, data);
}
void to_json(Engine::Json::Value& json, const CarPaintData& data) {
    SaveFieldsToJson(json, data);
}
void from_json(const Engine::Json::Value& json, CarPaintData& data) {
    SaveFieldsFromJson(json, data);
}
void to_json(Engine::Json::Value& json, const DelayItemProcess& process) {
    SaveFieldsToJson(json, process);
}
// Item is absent from the field list, so a newly built process leaves here with a null Item and
// only its ItemInstanceId.
void from_json(const Engine::Json::Value& json, DelayItemProcess& process) {
    SaveFieldsFromJson(json, process);
}
void to_json(Engine::Json::Value& json, const TuningProcessTuple& tuple) {
    SaveFieldsToJson(json, tuple);
}
void from_json(const Engine::Json::Value& json, TuningProcessTuple& tuple) {
    SaveFieldsFromJson(json, tuple);
}

}  // namespace Boltwick::Tuning
