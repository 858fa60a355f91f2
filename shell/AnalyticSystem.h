#pragma once
// Reports launches, car purchases and sales, finished video shoots, watched rewarded videos and
// race starts and ends as custom events of the analytics service. Every scene start that
// registers it reports "last_launch"; the first one on this device (until the key-value store is
// wiped) also reports "first_launch". Race events go only when a track is chosen; a missing track
// name, car or car name goes as "NONE".
#include <cstdint>
#include <string>

#include "career/model/ContentMakingEvents.h"
#include "engine/services/Analytics.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "racing/model/RaceEvents.h"
#include "shell/AdsEvents.h"

namespace Boltwick::Analytic::Systems {

class AnalyticSystem : public Halcyra::Managers::SystemBase,
                       public Halcyra::IListen<Ads::RewardedVideoShowedEvent>,
                       public Halcyra::IListen<ContentMaking::GameVideoShootingDoneEvent>,
                       public Halcyra::IListen<Garage::AddCarEvent>,
                       public Halcyra::IListen<Garage::RemoveCarEvent>,
                       public Halcyra::IListen<Game::StartGameEvent>,
                       public Halcyra::IListen<Game::GameOverEvent> {
public:
    static constexpr const char* FirstLaunchEvent = "first_launch";
    static constexpr const char* LastLaunchEvent = "last_launch";
    static constexpr const char* RewardVideoWatchedEvent = "reward_video_watched";
    static constexpr const char* GameVideoShootingDoneEvent = "video_shooting_done";
    static constexpr const char* CarBuyedEvent = "car_buy";
    static constexpr const char* CarSoldEvent = "car_sell";
    static constexpr const char* StartRaceEvent = "start_race";
    static constexpr const char* FinishRaceEvent = "finish_race";
    // The preference that says the first launch has been reported.
    static constexpr const char* FirstLaunchKey = "first_launch";

    // Listens, then reports the launch.
    void Activate() override;
    void Deactivate() override;

    void handleCallback(Ads::RewardedVideoShowedEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoShootingDoneEvent arguments) override;
    void handleCallback(Garage::AddCarEvent arguments) override;
    // Names the sold car while it is still among the owned cars; "unknown" when it is not.
    void handleCallback(Garage::RemoveCarEvent arguments) override;
    void handleCallback(Game::StartGameEvent arguments) override;
    void handleCallback(Game::GameOverEvent arguments) override;

private:
    // The chosen track's name, car name and mode into _parameters; false when no track is chosen.
    bool FillRace();
    void SendLaunch(const char* name);

    // Reused by every event; the service copies it at the call.
    Engine::Services::AnalyticsParameters _parameters;
};

}  // namespace Boltwick::Analytic::Systems
