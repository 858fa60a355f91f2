/*
 * Defines the notification interfaces and the two classes that implement them. Values are set in
 * the constructor and there are no setters, so a changed notice is made by building a new object,
 * not by editing a shared one. Code that holds an INotification learns whether it is a game-video
 * notice by a dynamic_cast to IGameVideoNotification, as NotificationsExtensions does.
 */
#pragma once
// The in-game notifications of the menu's list: a plain notice and the game-video notice with its
// video, kind and rewards. Built once and shared by reference; every member is read-only.
#include <cstdint>
#include <string>
#include <utility>

#include "shell/StorageNotification.h"

namespace Boltwick::Notifications {

// Title and Message return references into the object, so they are valid only while the
// notification lives: hold the shared pointer or copy the string.
class INotification {
public:
    virtual ~INotification() = default;
    virtual std::int32_t Id() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Message() const = 0;
};

class Notification final : public virtual INotification {
public:
    Notification(std::int32_t id, std::string title, std::string message)
        : _id(id), _title(std::move(title)), _message(std::move(message)) {}

    std::int32_t Id() const override { return _id; }
    const std::string& Title() const override { return _title; }
    const std::string& Message() const override { return _message; }

private:
    std::int32_t _id;
    std::string _title;
    std::string _message;
};

// INotification is a virtual base, so a class reaching it by several paths would still have one
// copy of it. The price is that static_cast cannot go from INotification down to this type;
// dynamic_cast is needed.
class IGameVideoNotification : public virtual INotification {
public:
    // The game video's catalogue id.
    virtual std::int32_t VideoId() const = 0;
    virtual NotificationType Type() const = 0;
    virtual std::int32_t MoneyReward() const = 0;
    virtual std::int32_t SubscribersReward() const = 0;
};

class GameVideoNotification final : public IGameVideoNotification {
public:
    // The video id and both rewards share one integer type, so swapped arguments compile without
    // an error. The strings are taken by value and moved, which spares a copy when the caller
    // passes temporaries.
    GameVideoNotification(std::int32_t id, std::string title, std::string message, std::int32_t videoId,
                          NotificationType type, std::int32_t moneyReward, std::int32_t subscribersReward)
        : _id(id),
          _title(std::move(title)),
          _message(std::move(message)),
          _videoId(videoId),
          _type(type),
          _moneyReward(moneyReward),
          _subscribersReward(subscribersReward) {}

    std::int32_t Id() const override { return _id; }
    const std::string& Title() const override { return _title; }
    const std::string& Message() const override { return _message; }
    std::int32_t VideoId() const override { return _videoId; }
    NotificationType Type() const override { return _type; }
    std::int32_t MoneyReward() const override { return _moneyReward; }
    std::int32_t SubscribersReward() const override { return _subscribersReward; }

private:
    std::int32_t _id;
    std::string _title;
    std::string _message;
    std::int32_t _videoId;
    NotificationType _type;
    std::int32_t _moneyReward;
    std::int32_t _subscribersReward;
};

}  // namespace Boltwick::Notifications
