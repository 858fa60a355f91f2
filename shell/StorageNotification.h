/*
 * Declares a plain record whose SaveFields list drives both directions of its JSON conversion,
 * while the defaulted comparison covers the members directly. A new member therefore joins the
 * comparison by itself but reaches the file only once SaveFields names it.
 */
#pragma once
// The saved form of an in-game notification (GameData.Notifications), and the kinds of
// notification it records.
#include <cstdint>
#include <string>

#include "engine/base/JsonFwd.h"

namespace Boltwick::Notifications {

enum class NotificationType : std::int32_t {
    None = 0,
    GameVideoShooting = 1,
    GameVideoPublishing = 2,
    GameVideoShooted = 3,
    GameVideoPublished = 4,
    GameVideoEditing = 5,
};

struct StorageNotification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Message;
    NotificationType Type = NotificationType::None;
    std::int32_t MoneyReward = 0;
    std::int32_t SubscribersReward = 0;
    std::int32_t GameVideoId = 0;

    bool operator==(const StorageNotification&) const = default;

    // Self is deduced as const when writing and as mutable when reading, so one list serves both.
    // The key is the string, not the member name: renaming a member alone keeps the file format.
    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("Id", self.Id);
        field("Title", self.Title);
        field("Message", self.Message);
        field("Type", self.Type);
        field("MoneyReward", self.MoneyReward);
        field("SubscribersReward", self.SubscribersReward);
        field("GameVideoId", self.GameVideoId);
    }
};

void to_json(Engine::Json::Value& json, const StorageNotification& notification);
void from_json(const Engine::Json::Value& json, StorageNotification& notification);

}  // namespace Boltwick::Notifications
