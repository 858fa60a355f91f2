#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Reactive.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

using Trace = std::vector<std::string>;

class ReactiveTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
    Trace trace;
    // A subscriber that records "<tag>=<value>".
    std::function<void(const int&)> Rec(std::string tag) {
        return [this, tag](const int& v) { trace.push_back(tag + "=" + std::to_string(v)); };
    }
};

}  // namespace

TEST_F(ReactiveTest, PropertyCallsAtOnceAndAnEqualValueNotifiesNobody) {
    ReactiveProperty<int> money(100);
    money.Subscribe(Rec("a"));
    money.Subscribe([&](const int& v) {
        // Stored before anyone hears of it.
        trace.push_back("b=" + std::to_string(v) + "/" + std::to_string(money.Value()));
    });
    EXPECT_EQ(trace, (Trace{"a=100", "b=100/100"}));
    trace.clear();
    money.SetValue(100);
    EXPECT_TRUE(trace.empty());
    money.SetValue(250);
    EXPECT_EQ(trace, (Trace{"a=250", "b=250/250"}));  // subscription order

    // Pointers compare by identity.
    auto car = std::make_shared<int>(1);
    ReactiveProperty<std::shared_ptr<int>> selected(car);
    int calls = 0;
    selected.Subscribe([&](const std::shared_ptr<int>&) { ++calls; });
    selected.SetValue(car);
    selected.SetValue(std::make_shared<int>(1));
    EXPECT_EQ(calls, 2);
}

TEST_F(ReactiveTest, SubscriberAddedDuringANotificationIsNotCalledByIt) {
    ReactiveProperty<int> level(1);
    Subscription late;
    level.Subscribe([&](const int& v) {
        if (v == 2 && late.IsEmpty()) late = level.Subscribe(Rec("late"));
    });
    level.SetValue(2);
    EXPECT_EQ(trace, (Trace{"late=2"}));  // only its own first call, with the value it already has
    level.SetValue(3);
    EXPECT_EQ(trace, (Trace{"late=2", "late=3"}));
}

TEST_F(ReactiveTest, SubscriptionDisposedDuringANotificationIsNotCalledAfter) {
    ReactiveProperty<int> fuel(0);
    Subscription second;
    Subscription self;
    fuel.Subscribe([&](const int& v) {
        if (v == 1) second.Dispose();  // a later subscriber
    });
    self = fuel.Subscribe([&](const int& v) {
        trace.push_back("self=" + std::to_string(v));
        if (v == 1) self.Dispose();  // itself, while being called
    });
    second = fuel.Subscribe(Rec("second"));
    trace.clear();
    fuel.SetValue(1);
    EXPECT_EQ(trace, (Trace{"self=1"}));
    fuel.SetValue(2);
    EXPECT_EQ(trace, (Trace{"self=1"}));
    EXPECT_EQ(fuel.SubscriberCount(), 1);
}

TEST_F(ReactiveTest, SetInsideASubscriberNotifiesAtOnceNested) {
    ReactiveProperty<int> gear(0);
    gear.Subscribe([&](const int& v) {
        if (v == 1) gear.SetValue(2);  // clamps to the next gear
    });
    gear.Subscribe(Rec("view"));
    trace.clear();
    gear.SetValue(1);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "view=2");  // the nested set reached it first
    EXPECT_EQ(trace.back(), "view=2");   // and it never ends on a stale value
    EXPECT_EQ(gear.Value(), 2);
}

TEST_F(ReactiveTest, FailingSubscriberIsLoggedAndTheOthersStillHear) {
    Testing::LogCapture log;
    Subject<int> hits;
    hits.Subscribe([](const int&) { throw std::runtime_error("bad handler"); });
    hits.Subscribe(Rec("next"));
    hits.OnNext(4);
    EXPECT_EQ(trace, (Trace{"next=4"}));
    EXPECT_EQ(log.Count(LogType::Exception, "bad handler"), 1);
}

TEST_F(ReactiveTest, PropertyDestroyedByItsOwnSubscriberIsSafe) {
    auto owned = std::make_unique<ReactiveProperty<int>>(0);
    owned->Subscribe([&](const int& v) {
        if (v == 1) owned.reset();
    });
    owned->Subscribe(Rec("after"));
    trace.clear();
    owned->SetValue(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(trace, (Trace{"after=1"}));  // the notification in progress finishes
}

TEST_F(ReactiveTest, ALoneSubscriberFollowsTheSameRulesAsMany) {
    // A property with one subscriber takes a shorter path; each row runs that path.
    struct Row {
        const char* name;
        int extra;  // subscribers after the lone one (0: the short path)
    };
    for (const Row row : {Row{"alone", 0}, Row{"with another", 1}}) {
        trace.clear();
        ReactiveProperty<int> rpm(0);
        Subscription self;
        self = rpm.Subscribe([&](const int& v) {
            trace.push_back("self=" + std::to_string(v));
            if (v == 1) {
                rpm.SetValue(2);  // nested: heard at once
                rpm.SetValue(3);  // after its disposal: not heard
            }
            if (v == 2) self.Dispose();  // itself, while being called
        });
        for (int i = 0; i < row.extra; ++i) rpm.Subscribe([](const int&) {});
        trace.clear();
        rpm.SetValue(1);
        EXPECT_EQ(trace, (Trace{"self=1", "self=2"})) << row.name;
        EXPECT_EQ(rpm.Value(), 3) << row.name;
        rpm.SetValue(5);
        EXPECT_EQ(trace.size(), 2u) << row.name;
        EXPECT_EQ(rpm.SubscriberCount(), row.extra) << row.name;
        rpm.Subscribe(Rec("next"));
        rpm.SetValue(4);
        EXPECT_EQ(trace.back(), "next=4") << row.name;  // a later subscriber still hears
    }
}

TEST_F(ReactiveTest, EndingAPropertyDropsItsSubscribersAtOnceAndLeavesHandlesHarmless) {
    // What a subscriber captured goes with the property, not with the last handle to it.
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto fuel = std::make_unique<ReactiveProperty<int>>(5);
    Subscription kept = fuel->Subscribe([c = std::move(captured)](const int&) {});
    Observable<int> view = fuel->AsObservable();
    fuel.reset();
    EXPECT_TRUE(watch.expired());
    kept.Dispose();  // after its property: nothing to do
    EXPECT_TRUE(view.Subscribe(Rec("late")).IsEmpty());
    EXPECT_TRUE(trace.empty());

    // Ended mid-notification: the callbacks go when the outermost notification returns.
    captured = std::make_shared<int>(0);
    watch = captured;
    auto speed = std::make_unique<ReactiveProperty<int>>(0);
    bool aliveDuring = false;
    speed->Subscribe([&](const int& v) {
        if (v == 1) speed.reset();
    });
    speed->Subscribe([&, c = std::move(captured)](const int& v) {
        if (v == 1) aliveDuring = !watch.expired();
    });
    speed->SetValue(1);
    EXPECT_TRUE(aliveDuring);
    EXPECT_TRUE(watch.expired());

    // The same for a subject, and its view.
    auto hits = std::make_unique<Subject<int>>();
    Observable<int> hitView = hits->AsObservable();
    Subscription hit = hits->Subscribe(Rec("hit"));
    hits.reset();
    hit.Dispose();
    EXPECT_TRUE(hitView.Subscribe(Rec("late")).IsEmpty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(ReactiveTest, SubjectHasNoCurrentValueAndNoReplay) {
    Subject<int> laps;
    laps.OnNext(1);
    Subscription s = laps.Subscribe(Rec("a"));
    EXPECT_TRUE(trace.empty());
    laps.OnNext(2);
    s.Dispose();
    laps.OnNext(3);
    EXPECT_EQ(trace, (Trace{"a=2"}));
    EXPECT_FALSE(laps.HasObservers());
}

TEST_F(ReactiveTest, CompositeDisposableClearsStaysUsableAndDisposesLateAdditions) {
    Subject<int> s;
    auto bag = std::make_unique<CompositeDisposable>();
    s.Subscribe(Rec("a")).AddTo(*bag);
    s.Subscribe(Rec("b")).AddTo(*bag);
    bag->Clear();
    s.OnNext(1);
    EXPECT_TRUE(trace.empty());
    s.Subscribe(Rec("c")).AddTo(*bag);  // still usable after Clear
    s.OnNext(2);
    EXPECT_EQ(trace, (Trace{"c=2"}));
    bag->Dispose();
    s.Subscribe(Rec("d")).AddTo(*bag);  // disposed at once
    s.OnNext(3);
    EXPECT_EQ(trace, (Trace{"c=2"}));
    EXPECT_EQ(bag->Count(), 0);

    auto scoped = std::make_unique<CompositeDisposable>();
    s.Subscribe(Rec("e")).AddTo(*scoped);
    scoped.reset();  // the bag's end disposes what it holds
    s.OnNext(4);
    EXPECT_EQ(trace, (Trace{"c=2"}));
}

TEST_F(ReactiveTest, SubscriptionTiedToAnObjectEndsWhenTheObjectIsDestroyed) {
    Subject<int> s;
    auto panel = SceneObject::Create("panel");
    const size_t handlers = panel->Destroyed().Count();
    s.Subscribe(Rec("tied")).AddTo(panel.Get());
    Subscription early = s.Subscribe(Rec("early")).AddTo(panel.Get());
    early.Dispose();  // disposing first unhooks it from the object
    EXPECT_EQ(panel->Destroyed().Count(), handlers + 1);
    s.OnNext(1);
    Object::Destroy(panel.Get());
    s.OnNext(2);  // destroy takes effect at the end of the frame
    loop.Step();
    s.OnNext(3);
    EXPECT_EQ(trace, (Trace{"tied=1", "tied=2"}));

    s.Subscribe(Rec("dead")).AddTo(panel.Get());  // already destroyed: disposed at once
    s.Subscribe(Rec("null")).AddTo(nullptr);  // no owner to tie to: disposed at once
    s.OnNext(4);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ReactiveTest, CollectionStreamsEachChangeAfterMakingIt) {
    ReactiveCollection<std::string> log;
    log.ObserveAdd().Subscribe([&](const CollectionAddEvent<std::string>& e) {
        trace.push_back("add " + std::to_string(e.Index) + " " + e.Value + " n" + std::to_string(log.Count()));
    });
    log.ObserveRemove().Subscribe([&](const CollectionRemoveEvent<std::string>& e) {
        trace.push_back("remove " + std::to_string(e.Index) + " " + e.Value);
    });
    log.ObserveReset().Subscribe([&](const Unit&) { trace.push_back("reset"); });
    log.ObserveCountChanged().Subscribe([&](const int& n) { trace.push_back("count " + std::to_string(n)); });

    log.Add("a");
    log.Add("b");
    log.Add("a");
    EXPECT_TRUE(log.Remove("a"));  // the first equal one
    EXPECT_FALSE(log.Remove("zz"));
    EXPECT_EQ(log[0], "b");
    EXPECT_EQ(log[1], "a");
    log.RemoveAt(1);
    std::string all;
    for (const auto& item : log) all += item;
    EXPECT_EQ(all, "b");
    log.Clear();
    log.Clear();  // empty: a reset, but the count did not change
    EXPECT_EQ(trace, (Trace{"add 0 a n1", "count 1", "add 1 b n2", "count 2", "add 2 a n3", "count 3",
                            "remove 0 a", "count 2", "remove 1 a", "count 1", "reset", "count 0", "reset"}));
    EXPECT_THROW(log[0], std::out_of_range);
    EXPECT_THROW(log.RemoveAt(-1), std::out_of_range);
}

namespace {

class Subscriber : public Component {
public:
    explicit Subscriber(Trace* trace) : trace_(trace) {}
    void Update() override {
        if (done_) return;
        done_ = true;
        trace_->push_back("subscribed in frame " + std::to_string(Time::FrameCount()));
        sub_ = EveryUpdate().Subscribe([this](const int64_t& f) { trace_->push_back("tick " + std::to_string(f)); });
    }
    void OnDestroy() override { sub_.Dispose(); }

private:
    Trace* trace_;
    Subscription sub_;
    bool done_ = false;
};

class Speedo : public Component {
public:
    int speed = 0;
    int lateSpeed = -1;
    void LateUpdate() override {
        if (lateSpeed >= 0) speed = lateSpeed;
    }
};

}  // namespace

TEST_F(ReactiveTest, TickStreamNotifiesOncePerFrameStartingTheFrameAfterSubscribing) {
    auto obj = SceneObject::Create("hud");
    obj->AddComponent<Subscriber>(&trace);
    loop.Frames(3);
    // Subscribed during frame 1's update, before its tick: first heard in frame 2.
    EXPECT_EQ(trace, (Trace{"subscribed in frame 1", "tick 2", "tick 3"}));
}

TEST_F(ReactiveTest, WatchDeliversAtOnceThenOnlyChangesAtItsPointOfTheFrame) {
    auto obj = SceneObject::Create("speedo");
    auto* speedo = obj->AddComponent<Speedo>();
    Ref<Speedo> ref(speedo);
    std::vector<int> atTick, atEnd;
    auto read = [ref] { return ref ? ref->speed : -1; };
    Watch<int>(obj.Get(), read, WatchAt::UpdateTick).Subscribe([&](const int& v) { atTick.push_back(v); });
    Watch<int>(obj.Get(), read, WatchAt::EndOfFrame).Subscribe([&](const int& v) { atEnd.push_back(v); });
    EXPECT_EQ(atTick, (std::vector<int>{0}));
    loop.Step();
    EXPECT_EQ(atTick.size(), 1u);  // no change, nothing new
    speedo->lateSpeed = 80;        // changed in late update: after this frame's tick, before its end
    loop.Step();
    EXPECT_EQ(atEnd, (std::vector<int>{0, 80}));
    EXPECT_EQ(atTick, (std::vector<int>{0}));
    loop.Step();
    EXPECT_EQ(atTick, (std::vector<int>{0, 80}));
    Object::Destroy(obj.Get());
    loop.Frames(2);
    EXPECT_EQ(atTick, (std::vector<int>{0, 80}));  // owner gone: the watch ended
    EXPECT_EQ(atEnd, (std::vector<int>{0, 80}));
}

TEST_F(ReactiveTest, EndingTheEngineEndsTickStreamsAndWatches) {
    int ticks = 0;
    int reads = 0;
    EveryUpdate().Subscribe([&](const int64_t&) { ++ticks; });
    Subscription watch = Watch<int>(nullptr, [&] { return ++reads; }).Subscribe([](const int&) {});
    loop.Frames(2);
    ASSERT_EQ(ticks, 2);
    ASSERT_EQ(reads, 3);  // the first read at once, then one per frame
    Testing::ResetEngine();
    loop.Frames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(reads, 3);
    watch.Dispose();  // a handle that outlived its engine is still safe to dispose
}

using ReactiveContractsDeathTest = ::testing::Test;

TEST_F(ReactiveContractsDeathTest, FrameStreamsAbortWhenSubscribedOnAWorker) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    struct Row {
        const char* proves;
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"a watch subscribed on a worker",
         [] { std::thread([] { Watch<int>(nullptr, [] { return 0; }).Subscribe([](const int&) {}); }).join(); },
         "Watch must be called on the main thread"},
        {"the tick stream subscribed on a worker",
         [] { std::thread([] { EveryUpdate().Subscribe([](const int64_t&) {}); }).join(); },
         "EveryUpdate subscribe must be called on the main thread"},
    };
    // The child that runs a death test hears no test events, so it makes its engine itself.
    for (const auto& row : rows)
        EXPECT_DEATH((Engine::Testing::StartEngine(), row.call()), row.message) << row.proves;
}
