/*
 * Fills in the settings and device language for a run against a local backend, building the
 * service addresses from one base address. The header's rule on engine resets means this call
 * comes after a reset and before the boot.
 */
#include "game/LocalRunSettings.h"

#include "engine/base/Application.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Game {

void ApplyLocalRunSettings(const std::string& baseUrl) {
    Engine::Application::SetSetting(Backend::HTTP::HTTPv2::UrlSetting, baseUrl);
    // Plain concatenation: the base's own trailing slash is the only separator before "time/".
    Engine::Application::SetSetting("time_service_url", baseUrl + "time/");
    // A route without the base in front, unlike the addresses around it.
    Engine::Application::SetSetting("push_token_route", "api/push_token/");
    Engine::Application::SetSetting("generated_mail_domain", "players.boltwick.invalid");
    Engine::Application::SetSetting("website_url", baseUrl);
    Engine::Application::SetSetting("vehicle_controls_canvas", "[VehicleControlsUI]");
    Engine::Application::SetSetting("store_page_url", baseUrl + "store/");
    Engine::Application::SetSetting("music_credits_url", baseUrl + "music-credits.html");
    Engine::Application::SetSetting("ads_banner_unit", "banner");
    Engine::Application::SetSetting("ads_interstitial_unit", "interstitial");
    Engine::Application::SetSetting("ads_rewarded_unit", "rewarded");
    Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::English);
}

}  // namespace Boltwick::Game
