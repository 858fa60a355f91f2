/*
 * Routes the JSON conversion of StorageNotification through the shared field helpers, so keys and
 * members come only from its SaveFields list.
 */
#include "shell/StorageNotification.h"

#include "framework/storage/SaveFields.h"

namespace Boltwick::Notifications {

void to_json(Engine::Json::Value& json, const StorageNotification& notification) {
    Framework::Data::SaveFieldsToJson(json, notification);
}

void from_json(const Engine::Json::Value& json, StorageNotification& notification) {
    Framework::Data::SaveFieldsFromJson(json, notification);
}

}  // namespace Boltwick::Notifications
