/*
 * Both directions of the JSON conversion hand over to the type's single SaveFields list, so a
 * field added there is saved and loaded under the same key without a change here.
 */
#include "shell/ContentMakingData.h"

#include "framework/storage/SaveFields.h"

namespace Boltwick::ContentMaking {

using Framework::Data::SaveFieldsFromJson;
using Framework::Data::SaveFieldsToJson;

void to_json(Engine::Json::Value& json, const VideoProcessData& data) {
    SaveFieldsToJson(json, data);
}
void from_json(const Engine::Json::Value& json, VideoProcessData& data) {
    SaveFieldsFromJson(json, data);
}
void to_json(Engine::Json::Value& json, const ContentMakingData& data) {
    SaveFieldsToJson(json, data);
}
void from_json(const Engine::Json::Value& json, ContentMakingData& data) {
    SaveFieldsFromJson(json, data);
}

}  // namespace Boltwick::ContentMaking
