/*
 * Passes calls on advert handles to the installed ads platform, or to a headless one kept in the
 * same context piece, and brings the platform's reports back as signals. A call has to get past
 * Usable, then reaches the platform object that Open made. A report takes the other way:
 * AdvertEvents::Post queues it for the main loop, where Hear chooses the signal to raise. The
 * headless platform takes load and show outcomes from per-format queues and defaults that
 * AdsStandIn fills. It holds its adverts weakly, so releasing a handle also takes the advert out
 * of its lists.
 */
#include "engine/services/Ads.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/services/AdsStandIn.h"
#include "engine/services/ServiceDetail.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesPart.h"

namespace Engine::Services {
namespace {

constexpr const char* kService = "ads";
// Has to match the number of AdFormat values, because Index uses the enum value as a subscript:
// Banner is 0, Interstitial 1 and Rewarded 2.
constexpr int kFormats = 3;

int Index(AdFormat format) {
    return static_cast<int>(format);
}

// One advert as the headless SDK keeps it; shared with the handle's object, so the stand-in
// forgets it when the handle goes.
struct HeadlessAdvertState {
    AdvertSetup setup;
    AdvertEvents events;
    AdvertState state = AdvertState::Created;
    bool visible = false;
    // When it last started showing, so the newest showing advert is the one on screen.
    int64_t shownAt = 0;
};

struct AdsPiece;
AdsPiece* PieceOrNull();
AdsPiece& Piece();

// Gives the name a record line carries, such as "rewarded.show" for the call "show" on a rewarded
// advert.
std::string Call(const HeadlessAdvertState& s, const char* call) {
    return std::string(AdFormatName(s.setup.Format)) + "." + call;
}

std::string Ad(const HeadlessAdvertState& s) {
    return Internal::DetailText().Int("ad", s.setup.Serial).Take();
}

void RecordEvent(const HeadlessAdvertState& s, const char* event) {
    ServiceLog::Record(kService, Call(s, event), Ad(s));
}

// The state changes before the report goes out, so Showing() no longer finds the advert. It does
// not go back to Loaded either, so another show needs a new load.
void Close(HeadlessAdvertState& s) {
    s.state = AdvertState::Closed;
    RecordEvent(s, "closed");
    s.events.Closed();
}

// Leaves the state at Showing: the reward does not end the show, and a Close has to follow.
void Reward(HeadlessAdvertState& s) {
    RecordEvent(s, "reward");
    s.events.EarnedReward();
}

// Ends both the loads that finish inside Load and those held until FinishPendingLoad, so the
// state, record and report are the same either way.
void FinishLoad(HeadlessAdvertState& s, bool loaded) {
    s.state = loaded ? AdvertState::Loaded : AdvertState::Failed;
    RecordEvent(s, loaded ? "loaded" : "failed");
    if (loaded)
        s.events.Loaded();
    else
        s.events.FailedToLoad("no advert to show");
}

class HeadlessAdvert;

class HeadlessAds final : public IAdsPlatform {
public:
    // The two default arrays have no initialisers, so without these fills a load or show with an
    // empty queue would read an indeterminate value.
    HeadlessAds() {
        std::fill(std::begin(loadDefault), std::end(loadDefault), AdLoadOutcome::Loaded);
        std::fill(std::begin(showDefault), std::end(showDefault), AdShowOutcome::EarnRewardAndClose);
    }

    void Initialize(std::function<void()> done) override {
        ServiceLog::Record(kService, "initialize");
        done();
    }

    std::unique_ptr<IAdvertObject> Create(const AdvertSetup& setup, AdvertEvents events) override;

    // Each call uses up one queued outcome; the default applies only while the queue is empty and
    // is not used up. With Failed queued and Loaded as the default, the first load fails and the
    // next one succeeds.
    AdLoadOutcome NextLoad(AdFormat format) {
        auto& queue = loadQueue[Index(format)];
        if (queue.empty()) return loadDefault[Index(format)];
        AdLoadOutcome next = queue.front();
        queue.pop_front();
        return next;
    }
    AdShowOutcome NextShow(AdFormat format) {
        auto& queue = showQueue[Index(format)];
        if (queue.empty()) return showDefault[Index(format)];
        AdShowOutcome next = queue.front();
        queue.pop_front();
        return next;
    }

    // The live adverts, in creation order.
    std::vector<std::shared_ptr<HeadlessAdvertState>> Live() {
        // Entries of released handles are dropped here and nowhere else, so the list can hold
        // expired pointers between calls. The returned pointers keep the states alive while the
        // caller works on them.
        std::erase_if(adverts, [](const auto& w) { return w.expired(); });
        std::vector<std::shared_ptr<HeadlessAdvertState>> live;
        for (const auto& w : adverts)
            if (auto s = w.lock()) live.push_back(std::move(s));
        return live;
    }
    // More than one full-screen advert can be showing; the highest shownAt wins. With shows 1 and
    // 2 both open this gives the second, and once that closes, the first. Banners only set
    // visible, so they are not found here.
    std::shared_ptr<HeadlessAdvertState> Showing() {
        std::shared_ptr<HeadlessAdvertState> newest;
        for (auto& s : Live())
            if (s->state == AdvertState::Showing && (!newest || s->shownAt > newest->shownAt)) newest = s;
        return newest;
    }

    std::deque<AdLoadOutcome> loadQueue[kFormats];
    AdLoadOutcome loadDefault[kFormats];
    std::deque<AdShowOutcome> showQueue[kFormats];
    AdShowOutcome showDefault[kFormats];
    // Weak, so that the HeadlessAdvert inside the handle stays the lasting owner. A shared pointer
    // here would keep released adverts in Live().
    std::vector<std::weak_ptr<HeadlessAdvertState>> adverts;
    // Counts full-screen shows of all formats and supplies shownAt. A counter gives two shows in
    // the same instant different values, which a clock might not.
    int64_t shows = 0;
};

struct AdsPiece final : ContextPart {
    // Chosen afresh at each call, so a newly installed platform serves the adverts created from
    // then on.
    IAdsPlatform& Platform() { return installed ? *installed : standIn; }

    HeadlessAds standIn;
    std::shared_ptr<IAdsPlatform> installed;
    // Kept beside the platforms and not inside one, so serials stay unique when the platform is
    // swapped.
    int64_t nextSerial = 1;
};

// For code that may run when the piece does not exist; callers have to handle null. The cast
// relies on this slot holding what MakeAdsPiece makes.
AdsPiece* PieceOrNull() {
    return static_cast<AdsPiece*>(Engine::Detail::ServicePieceOrNull(Engine::Detail::ServicePiece::Ads));
}
AdsPiece& Piece() {
    return Engine::Detail::ServicePieceOf<AdsPiece>(Engine::Detail::ServicePiece::Ads);
}

class HeadlessAdvert final : public IAdvertObject {
public:
    explicit HeadlessAdvert(std::shared_ptr<HeadlessAdvertState> state) : s_(std::move(state)) {}

    // The current state is not checked, so loading again takes another outcome. Without a piece
    // there is no outcome to ask for, and the load stays in Loading with no report.
    void Load(const AdRequest&) override {
        ServiceLog::Record(kService, Call(*s_, "load"), Ad(*s_) + " request=empty");
        AdsPiece* piece = PieceOrNull();
        const AdLoadOutcome outcome =
            piece ? piece->standIn.NextLoad(s_->setup.Format) : AdLoadOutcome::Pending;
        if (outcome == AdLoadOutcome::Pending)
            s_->state = AdvertState::Loading;
        else
            FinishLoad(*s_, outcome == AdLoadOutcome::Loaded);
    }

    bool IsLoaded() const override { return s_->state == AdvertState::Loaded; }

    void Show() override {
        if (s_->setup.Format == AdFormat::Banner) {
            // A banner shows whether or not it has loaded. It takes no show outcome and sends no
            // Opening or Closed report.
            s_->visible = true;
            ServiceLog::Record(kService, Call(*s_, "show"), Ad(*s_));
            return;
        }
        if (s_->state != AdvertState::Loaded) {
            ServiceLog::Record(kService, Call(*s_, "show"), Ad(*s_) + " shown=false");
            Log::Warning(std::string("[Ads] ") + AdFormatName(s_->setup.Format) + " #" +
                         std::to_string(s_->setup.Serial) + " was shown before it loaded: nothing shows");
            return;
        }
        ServiceLog::Record(kService, Call(*s_, "show"), Ad(*s_));
        AdsPiece* piece = PieceOrNull();
        s_->state = AdvertState::Showing;
        // Incremented before use, so the first show gets 1 and 0 means that no piece was there to
        // count it.
        s_->shownAt = piece ? ++piece->standIn.shows : 0;
        RecordEvent(*s_, "opening");
        s_->events.Opening();
        const AdShowOutcome outcome =
            piece ? piece->standIn.NextShow(s_->setup.Format) : AdShowOutcome::StayOpen;
        // The advert stays in Showing until CloseShowing ends it or the handle is destroyed;
        // EarnReward may come in between.
        if (outcome == AdShowOutcome::StayOpen) return;
        // The reward is posted ahead of the close. For an interstitial the same outcome skips the
        // reward and goes straight to Close.
        if (outcome == AdShowOutcome::EarnRewardAndClose && s_->setup.Format == AdFormat::Rewarded)
            Reward(*s_);
        Close(*s_);
    }

    void Hide() override {
        s_->visible = false;
        ServiceLog::Record(kService, Call(*s_, "hide"), Ad(*s_));
    }

    // The state lives on until the handle is released, so Adverts() still lists the advert, as
    // Destroyed. A held load no longer matches in FinishPendingLoad, because the state is not
    // Loading any more.
    void Destroy() override {
        s_->state = AdvertState::Destroyed;
        s_->visible = false;
        ServiceLog::Record(kService, Call(*s_, "destroy"), Ad(*s_));
    }

private:
    std::shared_ptr<HeadlessAdvertState> s_;
};

std::unique_ptr<IAdvertObject> HeadlessAds::Create(const AdvertSetup& setup, AdvertEvents events) {
    auto state = std::make_shared<HeadlessAdvertState>();
    state->setup = setup;
    state->events = std::move(events);
    adverts.push_back(state);
    Internal::DetailText d;
    d.Int("ad", setup.Serial).Text("unit", setup.UnitId);
    // Size and position are fixed words because each enum has a single value; a second value in
    // either needs a change here.
    if (setup.Format == AdFormat::Banner) d.Raw("size", "banner").Raw("position", "bottom");
    ServiceLog::Record(kService, Call(*state, "create"), d.Take());
    return std::make_unique<HeadlessAdvert>(std::move(state));
}

// Key is deduced from the argument because each class keeps its own Key private. Open is left to
// the Create functions: it is protected, and it needs the finished shared_ptr.
template <class T, class Key>
std::shared_ptr<T> MakeAdvert(Key key, AdFormat format, std::string unitId, AdSize size = AdSize::Banner,
                              AdPosition position = AdPosition::Bottom) {
    ENGINE_ASSERT_MAIN_THREAD("creating an advert");
    AdvertSetup setup{format, std::move(unitId), Piece().nextSerial++, size, position};
    auto advert = std::make_shared<T>(key, std::move(setup));
    return advert;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // about a format that is not handled above.
    return "advert";
}

// Starts the platform in force at this moment. One installed later is not started by
// SetAdsPlatform and needs its own call.
void MobileAds::Initialize(std::function<void()> onComplete) {
    ENGINE_ASSERT_MAIN_THREAD("MobileAds::Initialize");
    // Handed to the main loop even when the platform answers inside the call.
    Piece().Platform().Initialize([onComplete = std::move(onComplete)] {
        if (onComplete) PostToMainLoop(onComplete);
    });
}

// Existing handles keep the objects their earlier platform made, and those may outlive the piece's
// share of that platform.
void SetAdsPlatform(std::shared_ptr<IAdsPlatform> platform) {
    ENGINE_ASSERT_MAIN_THREAD("SetAdsPlatform");
    Piece().installed = std::move(platform);
}

void AdvertEvents::Post(AdvertEvent event, std::string message) const {
    // Saves queueing a task for nobody, as with a default-made AdvertEvents. The handle can still
    // go before the task runs, so the task checks again. It captures the weak pointer, so a
    // waiting report does not keep the handle alive.
    if (target_.expired()) return;
    PostToMainLoop([target = target_, event, error = AdError{std::move(message)}] {
        std::shared_ptr<Advert> advert = target.lock();
        // Held for the callback: a handler may drop the last other reference to it.
        if (!advert || advert->destroyed_) return;
        advert->Hear(event, error);
    });
}

Advert::~Advert() = default;

// Has to run after make_shared returns. Inside the constructor weak_from_this would be empty, and
// every report would be lost.
void Advert::Open() {
    object_ = Piece().Platform().Create(setup_, AdvertEvents(weak_from_this()));
}

// Also false while there is no platform object, so a true result is what makes Object() valid to
// dereference.
bool Advert::Usable(const char* call) const {
    ENGINE_ASSERT_MAIN_THREAD("an advert call");
    if (!destroyed_ && object_) return true;
    Log::Warning(std::string("[Ads] ") + call + " on the destroyed " + AdFormatName(setup_.Format) + " #" +
                 std::to_string(setup_.Serial) + ": nothing done");
    return false;
}

void Advert::DestroyAdvert() {
    if (!Usable("destroy")) return;
    // Set before the platform is told. Reports still in the queue see the flag and are dropped,
    // and a second destroy stops at Usable.
    destroyed_ = true;
    object_->Destroy();
}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
    auto banner = MakeAdvert<BannerView>(Key{}, AdFormat::Banner, std::move(unitId), size, position);
    banner->Open();
    return banner;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (Usable("load")) Object().Load(request);
}
void BannerView::Show() {
    if (Usable("show")) Object().Show();
}
void BannerView::Hide() {
    if (Usable("hide")) Object().Hide();
}
void BannerView::Destroy() {
    DestroyAdvert();
}

// A banner passes on only Loaded; other reports, a failed load among them, raise no signal.
void BannerView::Hear(AdvertEvent event, const AdError&) {
    if (event == AdvertEvent::Loaded) OnAdLoaded.Raise();
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    auto ad = MakeAdvert<InterstitialAd>(Key{}, AdFormat::Interstitial, std::move(unitId));
    ad->Open();
    return ad;
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (Usable("load")) Object().Load(request);
}
bool InterstitialAd::IsLoaded() const {
    // Usable comes first, so a destroyed handle gives false with a warning and its object is not
    // asked.
    return Usable("is-loaded") && Object().IsLoaded();
}
void InterstitialAd::Show() {
    if (Usable("show")) Object().Show();
}
void InterstitialAd::Destroy() {
    DestroyAdvert();
}

void InterstitialAd::Hear(AdvertEvent event, const AdError& error) {
    switch (event) {
        case AdvertEvent::Loaded:
            OnAdLoaded.Raise();
            break;
        case AdvertEvent::FailedToLoad:
            OnAdFailedToLoad.Raise(error);
            break;
        case AdvertEvent::Opening:
            OnAdOpening.Raise();
            break;
        case AdvertEvent::Closed:
            OnAdClosed.Raise();
            break;
        // Interstitials have no reward signal. The case is spelled out so that the compiler can
        // warn here when an AdvertEvent is added.
        case AdvertEvent::EarnedReward:
            break;
    }
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    auto ad = MakeAdvert<RewardedAd>(Key{}, AdFormat::Rewarded, std::move(unitId));
    ad->Open();
    return ad;
}

void RewardedAd::LoadAd(const AdRequest& request) {
    if (Usable("load")) Object().Load(request);
}
bool RewardedAd::IsLoaded() const {
    return Usable("is-loaded") && Object().IsLoaded();
}
void RewardedAd::Show() {
    if (Usable("show")) Object().Show();
}

void RewardedAd::Hear(AdvertEvent event, const AdError&) {
    switch (event) {
        case AdvertEvent::Loaded:
            OnAdLoaded.Raise();
            break;
        case AdvertEvent::Opening:
            OnAdOpening.Raise();
            break;
        case AdvertEvent::Closed:
            OnAdClosed.Raise();
            break;
        case AdvertEvent::EarnedReward:
            OnUserEarnedReward.Raise();
            break;
        // A failed load raises nothing on a rewarded advert; the caller only sees IsLoaded stay
        // false.
        case AdvertEvent::FailedToLoad:
            break;
    }
}

void AdsStandIn::QueueLoadOutcomes(AdFormat format, std::vector<AdLoadOutcome> outcomes) {
    auto& queue = Piece().standIn.loadQueue[Index(format)];
    queue.insert(queue.end(), outcomes.begin(), outcomes.end());
}

void AdsStandIn::SetDefaultLoadOutcome(AdFormat format, AdLoadOutcome outcome) {
    Piece().standIn.loadDefault[Index(format)] = outcome;
}

void AdsStandIn::QueueShowOutcomes(AdFormat format, std::vector<AdShowOutcome> outcomes) {
    auto& queue = Piece().standIn.showQueue[Index(format)];
    queue.insert(queue.end(), outcomes.begin(), outcomes.end());
}

void AdsStandIn::SetDefaultShowOutcome(AdFormat format, AdShowOutcome outcome) {
    Piece().standIn.showDefault[Index(format)] = outcome;
}

// Searches in creation order: with adverts 1 and 2 both loading, advert 1 ends first, whichever
// load began first.
bool AdsStandIn::FinishPendingLoad(AdFormat format, bool loaded) {
    ENGINE_ASSERT_MAIN_THREAD("AdsStandIn::FinishPendingLoad");
    for (auto& s : Piece().standIn.Live()) {
        if (s->setup.Format != format || s->state != AdvertState::Loading) continue;
        FinishLoad(*s, loaded);
        return true;
    }
    return false;
}

bool AdsStandIn::EarnReward() {
    ENGINE_ASSERT_MAIN_THREAD("AdsStandIn::EarnReward");
    std::shared_ptr<HeadlessAdvertState> s = Piece().standIn.Showing();
    // Only the newest showing advert counts, so an interstitial opened over a rewarded video makes
    // this false.
    if (!s || s->setup.Format != AdFormat::Rewarded) return false;
    Reward(*s);
    return true;
}

bool AdsStandIn::CloseShowing() {
    ENGINE_ASSERT_MAIN_THREAD("AdsStandIn::CloseShowing");
    std::shared_ptr<HeadlessAdvertState> s = Piece().standIn.Showing();
    if (!s) return false;
    Close(*s);
    return true;
}

std::vector<AdvertView> AdsStandIn::Adverts() {
    std::vector<AdvertView> views;
    for (const auto& s : Piece().standIn.Live()) views.push_back({s->setup, s->state, s->visible});
    return views;
}

}  // namespace Engine::Services

namespace Engine::Detail {
// AdsPiece is local to this file, so code elsewhere has to create one through this function.
std::unique_ptr<ContextPart> MakeAdsPiece() {
    return std::make_unique<Services::AdsPiece>();
}
}  // namespace Engine::Detail
