#pragma once
// The phone's mobile ads: the SDK's start, a banner, interstitials and rewarded videos.
//
// Adverts are handles the caller holds (shared_ptr). Their notifications reach the handle's
// signals on the main loop at a later update tick, never inside the call that caused them; a
// handle that was destroyed, or released by every holder, hears nothing more, and a call on a
// destroyed handle changes nothing and logs a line. Headless, the stand-in (AdsStandIn.h) plays
// the SDK and tests decide each outcome; a phone backend implements IAdsPlatform. Main thread
// only, unless marked.
//
//  - MobileAds, AdRequest: the SDK's start and the (empty) request every load takes
//  - Advert: what the three kinds share; BannerView, InterstitialAd, RewardedAd
//  - AdvertEvents, IAdvertObject, IAdsPlatform: the seam a phone backend fills
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Signal.h"

namespace Engine::Services {

enum class AdFormat { Banner, Interstitial, Rewarded };
// "banner", "interstitial", "rewarded".
const char* AdFormatName(AdFormat format);

// The standard banner size.
enum class AdSize { Banner };
// Where a banner is docked.
enum class AdPosition { Bottom };

// A request without keywords or targeting: the only kind the game makes.
struct AdRequest {};

struct AdError {
    std::string Message;
};

class MobileAds {
public:
    // Starts the SDK; onComplete (may be empty) runs on the main loop at a later update tick.
    static void Initialize(std::function<void()> onComplete);
};

enum class AdvertEvent { Loaded, FailedToLoad, Opening, Closed, EarnedReward };

class Advert;

// How a platform reports on one advert. Any thread; each report reaches the handle at a later
// update tick, unless it was destroyed or released first. A default-made one reaches nobody.
class AdvertEvents {
public:
    AdvertEvents() = default;
    void Loaded() const { Post(AdvertEvent::Loaded, {}); }
    void FailedToLoad(std::string message) const { Post(AdvertEvent::FailedToLoad, std::move(message)); }
    void Opening() const { Post(AdvertEvent::Opening, {}); }
    void Closed() const { Post(AdvertEvent::Closed, {}); }
    void EarnedReward() const { Post(AdvertEvent::EarnedReward, {}); }

private:
    friend class Advert;
    explicit AdvertEvents(std::weak_ptr<Advert> target) : target_(std::move(target)) {}
    void Post(AdvertEvent event, std::string message) const;
    std::weak_ptr<Advert> target_;
};

// What an advert handle is made with; Size and Position matter for banners only.
struct AdvertSetup {
    AdFormat Format = AdFormat::Banner;
    std::string UnitId;
    // Unique for the context, from 1 in creation order: what the record names the advert by.
    int64_t Serial = 0;
    AdSize Size = AdSize::Banner;
    AdPosition Position = AdPosition::Bottom;
};

// The platform's advert behind one handle, owned by it. Never called once destroyed.
class IAdvertObject {
public:
    virtual ~IAdvertObject() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Banners only.
    virtual void Hide() = 0;
    // Banners and interstitials.
    virtual void Destroy() = 0;
};

// What a phone's ads SDK offers. Called on the main thread.
class IAdsPlatform {
public:
    virtual ~IAdsPlatform() = default;
    // Calls done exactly once, on any thread, possibly inside the call.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual std::unique_ptr<IAdvertObject> Create(const AdvertSetup& setup, AdvertEvents events) = 0;
};

// Installs a phone backend for this context; nullptr puts the stand-in back. Main thread only.
void SetAdsPlatform(std::shared_ptr<IAdsPlatform> platform);

class Advert : public std::enable_shared_from_this<Advert> {
public:
    virtual ~Advert();
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    const AdvertSetup& Setup() const { return setup_; }
    bool IsDestroyed() const { return destroyed_; }

protected:
    explicit Advert(AdvertSetup setup) : setup_(std::move(setup)) {}
    // Makes the platform's advert; called by Create once the handle is shared.
    void Open();
    // False, with a warning naming the call, on a destroyed handle.
    bool Usable(const char* call) const;
    void DestroyAdvert();
    IAdvertObject& Object() const { return *object_; }

    // The report of one event, on the main loop, to a live handle.
    virtual void Hear(AdvertEvent event, const AdError& error) = 0;

private:
    friend class AdvertEvents;
    AdvertSetup setup_;
    std::unique_ptr<IAdvertObject> object_;
    bool destroyed_ = false;
};

// A banner: made hidden, shown once the caller asks.
class BannerView final : public Advert {
    struct Key {
        explicit Key() = default;
    };

public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
    BannerView(Key, AdvertSetup setup) : Advert(std::move(setup)) {}

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    Signal<> OnAdLoaded;

private:
    void Hear(AdvertEvent event, const AdError& error) override;
};

class InterstitialAd final : public Advert {
    struct Key {
        explicit Key() = default;
    };

public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);
    InterstitialAd(Key, AdvertSetup setup) : Advert(std::move(setup)) {}

    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown.
    bool IsLoaded() const;
    // Shows it when loaded; otherwise nothing shows (the SDK logs it).
    void Show();
    void Destroy();

    Signal<> OnAdLoaded;
    Signal<const AdError&> OnAdFailedToLoad;
    Signal<> OnAdOpening;
    Signal<> OnAdClosed;

private:
    void Hear(AdvertEvent event, const AdError& error) override;
};

// A rewarded video. It has no destroy: a caller done with it drops the handle.
class RewardedAd final : public Advert {
    struct Key {
        explicit Key() = default;
    };

public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId);
    RewardedAd(Key, AdvertSetup setup) : Advert(std::move(setup)) {}

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

    Signal<> OnAdLoaded;
    Signal<> OnAdOpening;
    Signal<> OnAdClosed;
    Signal<> OnUserEarnedReward;

private:
    void Hear(AdvertEvent event, const AdError& error) override;
};

}  // namespace Engine::Services
