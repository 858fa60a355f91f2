// Money and buying: the balances change as the events ask (never below 0 on removal), purchases
// take the price of the currency asked for or report the shortfall, sales pay out, and the
// backend sync reads the balances once and writes back at most one balance per currency at a
// time, the newest.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "career/EconomicBuySellSystem.h"
#include "career/EconomicMoneyManagingSystem.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Application.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/events/ManagerEvents.h"
#include "garage/model/ScriptableGarage.h"
#include "http_client/HTTPv2.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

#undef DELETE

namespace {

using namespace Boltwick::Career;
using Boltwick::Backend::HTTP::HTTPv2;
using Halcyra::Extensions::EventsExtensions;
using Reply = Engine::ScriptedWebTransport::Reply;

// Writes one line per money event it hears, in order.
class MoneyLog : public Halcyra::Managers::SystemBase,
                 public Halcyra::IListen<AddMoneyEvent>,
                 public Halcyra::IListen<RemoveMoneyEvent>,
                 public Halcyra::IListen<ProductBuyedEvent>,
                 public Halcyra::IListen<NotEnoughMoneyEvent>,
                 public Halcyra::IListen<MoneyValueSyncedEvent> {
public:
    // Each event type needs its own subscription. Without one, its handler would not be called and
    // its line would be missing from the expected lists.
    void Activate() override {
        EventsExtensions::ListenGlobalEvent<AddMoneyEvent>(this);
        EventsExtensions::ListenGlobalEvent<RemoveMoneyEvent>(this);
        EventsExtensions::ListenGlobalEvent<ProductBuyedEvent>(this);
        EventsExtensions::ListenGlobalEvent<NotEnoughMoneyEvent>(this);
        EventsExtensions::ListenGlobalEvent<MoneyValueSyncedEvent>(this);
    }
    void handleCallback(AddMoneyEvent e) override { Write("add " + Amount(e.Value, e.CurrencyType)); }
    void handleCallback(RemoveMoneyEvent e) override { Write("remove " + Amount(e.Value, e.CurrencyType)); }
    void handleCallback(ProductBuyedEvent) override { Write("bought"); }
    // The price comes first and the player's balance second, so a price of 4 against a balance of
    // 3 reads "short 4 hard of 3".
    void handleCallback(NotEnoughMoneyEvent e) override {
        Write("short " + Amount(e.TargetCurrency, e.Type) + " of " + std::to_string(e.PlayerCurrency));
    }
    void handleCallback(MoneyValueSyncedEvent) override { Write("synced"); }

    void Write(const std::string& line) { lines.push_back(line); }
    // Any type other than Hard is written as soft.
    static std::string Amount(int value, CurrencyType type) {
        return std::to_string(value) + (type == CurrencyType::Hard ? " hard" : " soft");
    }
    std::vector<std::string> lines;
};

// A product priced 400 soft or 4 hard.
std::shared_ptr<Boltwick::Garage::ScriptableGarage> Product() {
    auto product = std::make_shared<Boltwick::Garage::ScriptableGarage>();
    product->price = 400;
    product->premiumPrice = 4;
    return product;
}

// Holds the Core and the parts a test looks at. They stay null until Start runs, so each test
// calls it before sending events. The members are public because the trade cases reach them from
// lambdas outside the class.
class Money : public ::testing::Test {
public:
    void Start(int soft, int hard, bool withSync = false) {
        // The managers go in before the systems, and the balances before the systems that work on
        // them. The log is added last.
        core = Halcyra::Core::Create();
        core->Add<Framework::Managers::ManagerUpdate>();
        core->Add<Halcyra::Managers::ManagerEvents>();
        this->soft = core->Add<DataSoftMoney>();
        // The starting balance is set on the property itself and not through an event, so it
        // leaves no line in the log.
        this->soft->Money.SetValue(soft);
        this->hard = core->Add<DataHardMoney>();
        this->hard->Money.SetValue(hard);
        core->Add<Systems::EconomicMoneyManagingSystem>();
        // Without withSync the sync pointer stays null; tests that read it must start with true.
        if (withSync) sync = core->Add<Systems::EconomicMoneyServerSyncSystem>();
        core->Add<Systems::EconomicBuySellSystem>();
        log = core->Add<MoneyLog>();
    }
    template <class E>
    void Send(E e) {
        EventsExtensions::SendGlobalEvent(nullptr, std::move(e));
    }

    // Members are destroyed in reverse order, so the fixture gives up its Core before the loop and
    // the log capture go away.
    Engine::Testing::LogCapture capture;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Halcyra::Core> core;
    std::shared_ptr<DataSoftMoney> soft;
    std::shared_ptr<DataHardMoney> hard;
    std::shared_ptr<Systems::EconomicMoneyServerSyncSystem> sync;
    std::shared_ptr<MoneyLog> log;
};

// One row of the table: the starting balances, the action, then the balances and the log lines
// expected after it.
struct TradeCase {
    const char* name;
    int soft, hard;
    std::function<void(Money&, std::vector<std::string>&)> act;
    int softAfter, hardAfter;
    std::vector<std::string> lines;
};

// GoogleTest finds this by its name and prints the case's name on a failure instead of the bytes
// of the struct.
void PrintTo(const TradeCase& c, std::ostream* os) {
    *os << c.name;
}

class MoneyTrades : public Money, public ::testing::WithParamInterface<TradeCase> {};

TEST_P(MoneyTrades, ChangeTheBalancesAsAsked) {
    const TradeCase& c = GetParam();
    Start(c.soft, c.hard);
    // The action gets the log's own list, so lines from purchase callbacks and lines from events
    // land in one sequence and their order can be compared.
    c.act(*this, log->lines);
    EXPECT_EQ(soft->Money.Value(), c.softAfter);
    EXPECT_EQ(hard->Money.Value(), c.hardAfter);
    // The whole list is compared, so an extra event fails the case just as a missing one does.
    EXPECT_EQ(log->lines, c.lines);
}

// Makes a purchase of the test product whose callbacks write "success" or "failure". They hold
// lines by reference, so the list must outlive the event.
BuyProductEvent Buy(CurrencyType type, std::vector<std::string>& lines, bool ignoreMoney = false) {
    BuyProductEvent e{Product(),
                      type,
                      ignoreMoney,
                      false,
                      [&lines] { lines.push_back("success"); },
                      [&lines] { lines.push_back("failure"); }};
    return e;
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of characters GoogleTest accepts, without spaces. Purchases compare the price with the balance
// inclusively: 400 against 400 succeeds and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Money, MoneyTrades,
    ::testing::Values(TradeCase{"ARemovalStopsAtZero",
                                300,
                                10,
                                [](Money& m, auto&) {
                                    // 300 - 500 would be -200, but the balance stops at 0. The log
                                    // still shows 500, the amount asked for and not the amount
                                    // taken.
                                    m.Send(RemoveMoneyEvent{500, CurrencyType::Soft});
                                },
                                0,
                                10,
                                {"remove 500 soft"}},
                      TradeCase{"AnAdditionDoesNotWrap",
                                2147483000,
                                10,
                                [](Money& m, auto&) {
                                    // 2147483000 + 1000 is 353 above the largest 32-bit int, so
                                    // the balance stays at 2147483647.
                                    m.Send(AddMoneyEvent{1000, CurrencyType::Soft});
                                },
                                2147483647,
                                10,
                                {"add 1000 soft"}},
                      TradeCase{"APurchaseAtExactlyTheBalance",
                                400,
                                10,
                                [](Money& m, auto& lines) { m.Send(Buy(CurrencyType::Soft, lines)); },
                                0,
                                10,
                                {"remove 400 soft", "bought", "success"}},
                      TradeCase{"AHardPurchasePaysThePremiumPrice",
                                0,
                                10,
                                [](Money& m, auto& lines) { m.Send(Buy(CurrencyType::Hard, lines)); },
                                0,
                                6,
                                {"remove 4 hard", "bought", "success"}},
                      TradeCase{"IgnoredMoneyBuysWithNothing",
                                0,
                                0,
                                [](Money& m, auto& lines) { m.Send(Buy(CurrencyType::Soft, lines, true)); },
                                0,
                                0,
                                {"bought", "success"}},
                      TradeCase{"TooLittleMoneyFailsFirstThenReports",
                                9999,
                                3,
                                [](Money& m, auto& lines) { m.Send(Buy(CurrencyType::Hard, lines)); },
                                9999,
                                3,
                                {"failure", "short 4 hard of 3"}},
                      TradeCase{"ASaleWithoutAPricePaysTheListPrice",
                                0,
                                1,
                                [](Money& m, auto& lines) {
                                    // A price of 0 means the list price of the currency asked for:
                                    // premiumPrice is 4 for hard money, so 1 becomes 5.
                                    m.Send(SellProductEvent{Product(), 0, CurrencyType::Hard,
                                                            [&lines] { lines.push_back("done"); }});
                                },
                                0,
                                5,
                                {"add 4 hard", "done"}},
                      TradeCase{"ASaleAtACustomPrice",
                                100,
                                0,
                                [](Money& m, auto&) {
                                    // A price other than 0 replaces the list price of 400, so 100
                                    // + 250 gives 350. The callback is null here, and the sale
                                    // goes through without it.
                                    m.Send(SellProductEvent{Product(), 250, CurrencyType::Soft, nullptr});
                                },
                                350,
                                0,
                                {"add 250 soft"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both directions and both currencies reach the save: 1000 - 300 = 700 soft and 20 + 5 = 25 hard.
TEST_F(Money, EveryChangeIsMirroredIntoTheSave) {
    // The save is reached through a static accessor, so a fresh one is put in place before the
    // systems start.
    Boltwick::Save::LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
    Start(1000, 20);
    Send(AddMoneyEvent{5, CurrencyType::Hard});
    Send(RemoveMoneyEvent{300, CurrencyType::Soft});
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SoftMoney, 700);
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->HardMoney, 25);
}

// The backend on a scripted transport: the balances as stated, every PATCH answered after a few
// frames.
class MoneySync : public Money {
protected:
    // Cut off the front of every URL by its length, so it must keep its closing slash for the
    // routes to compare equal.
    static constexpr const char* Base = "https://backend.test/";

    // The address, token and transport are set here, before Start adds the sync system that makes
    // the requests.
    MoneySync() {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        HTTPv2::SetToken("Token abc");
        HTTPv2::SetRetryDelay(0.05f);
        Engine::SetDefaultWebTransport(transport);
        // The answers are read from the fixture at each request, so a test can change them between
        // two steps. One meant for the first read must be set before Start.
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            const std::string route = t.Url.substr(std::string(Base).size());
            if (route == "api/profile/soft_money/") return softAnswer;
            if (route == "api/profile/hard_money/") return Reply::Answer(200, "7", "application/json");
            // Writes of both currencies go to this one route; only the body tells them apart.
            if (route == "api/profile/") return patchAnswer;
            return Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    // The default transport is global and its responder points at this fixture, so it is taken out
    // before the fixture is gone.
    ~MoneySync() override { Engine::SetDefaultWebTransport(nullptr); }

    // "route body" of every transfer, in order.
    std::vector<std::string> Sent() const {
        // A read has no upload and gives just its route; a write adds a space and its body.
        std::vector<std::string> out;
        for (const auto& t : transport->Transfers())
            out.push_back(t.Url.substr(std::string(Base).size()) +
                          (t.Upload ? " " + *t.Upload : std::string()));
        return out;
    }
    // Both conditions are needed: the transport can be idle while a write still waits its turn.
    // The limit of 600 keeps a write that never finishes from blocking the test forever.
    bool Settle() {
        return loop.RunUntil([&] { return transport->InFlight() == 0 && sync->PendingWrites() == 0; }, 600);
    }

    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    Reply softAnswer = Reply::Answer(200, "1500", "application/json");
    // The delay keeps a write in flight while more changes come in. The body says 0, yet the tests
    // expect later writes to carry the local balance, so a reply must not set it.
    Reply patchAnswer = Reply::Answer(200, R"({"soft_money":0})", "application/json").AfterFrames(5);
};

// The local 10000 + 250 is dropped, not added to the backend's 1500. Just the two reads go out,
// and "synced" comes once.
TEST_F(MoneySync, TheBackendBalancesReplaceChangesMadeBeforeThem) {
    Start(10000, 10, true);
    Send(AddMoneyEvent{250, CurrencyType::Soft});
    ASSERT_TRUE(loop.RunUntil([&] { return sync->IsSynced(); }));
    EXPECT_EQ(soft->Money.Value(), 1500);
    EXPECT_EQ(hard->Money.Value(), 7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"api/profile/soft_money/", "api/profile/hard_money/"}));
    EXPECT_EQ(log->lines, (std::vector<std::string>{"add 250 soft", "synced"}));
}

// From 1500 the changes give 1400, 1200 and 1250. The first is sent at once; 1200 is overtaken
// while that write is in flight and is never sent.
TEST_F(MoneySync, OneWritePerCurrencyIsInFlightAndOnlyTheNewestFollows) {
    Start(0, 0, true);
    ASSERT_TRUE(loop.RunUntil([&] { return sync->IsSynced(); }));
    // Drops the two reads, so that Sent() lists writes alone.
    transport->ClearTransfers();

    Send(RemoveMoneyEvent{100, CurrencyType::Soft});
    Send(RemoveMoneyEvent{200, CurrencyType::Soft});
    Send(AddMoneyEvent{50, CurrencyType::Soft});
    ASSERT_TRUE(Settle());
    // The second and third change waited for the first write; only the newest balance went after
    // it, and the unchanged hard balance once.
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"(api/profile/ {"soft_money":1400})",
                                                R"(api/profile/ {"hard_money":7})",
                                                R"(api/profile/ {"soft_money":1250})"}));
}

// 1501 is refused and appears once in the list, so it is not sent again by itself. The next change
// carries the full balance, 1502, which also makes up for the lost write.
TEST_F(MoneySync, ARefusedWriteIsLoggedAndTheNextChangeStillGoesOut) {
    Start(0, 0, true);
    ASSERT_TRUE(loop.RunUntil([&] { return sync->IsSynced(); }));
    transport->ClearTransfers();
    patchAnswer = Reply::Answer(500, "storage trouble", "text/plain");
    Send(AddMoneyEvent{1, CurrencyType::Soft});
    ASSERT_TRUE(Settle());
    // Changed only after Settle, because a request still to come in the first round would
    // otherwise get the good answer.
    patchAnswer = Reply::Answer(200, "{}", "application/json");
    Send(AddMoneyEvent{1, CurrencyType::Soft});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          R"(api/profile/ {"soft_money":1501})", R"(api/profile/ {"hard_money":7})",
                          R"(api/profile/ {"soft_money":1502})", R"(api/profile/ {"hard_money":7})"}));
    EXPECT_TRUE(capture.Contains("did not take soft_money 1501"));
}

// The soft balance is read first, and its failure means the hard balance is not asked for. Local
// changes still count, 10000 + 5 = 10005, but no write may go out.
TEST_F(MoneySync, AFailedReadLeavesTheSceneUnsyncedAndWritesNothing) {
    softAnswer = Reply::Answer(500, "storage trouble", "text/plain");
    Start(10000, 10, true);
    // IsSynced never turns true here, so the test waits for the one finished transfer. Being idle
    // is not enough, since that also holds before the read is sent.
    ASSERT_TRUE(
        loop.RunUntil([&] { return transport->InFlight() == 0 && transport->Transfers().size() == 1; }));
    // These frames, and those after the change, give an unwanted request time to show up in
    // Sent().
    loop.Frames(10);
    Send(AddMoneyEvent{5, CurrencyType::Soft});
    loop.Frames(10);
    EXPECT_FALSE(sync->IsSynced());
    EXPECT_EQ(soft->Money.Value(), 10005);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"api/profile/soft_money/"}));
    EXPECT_EQ(log->lines, (std::vector<std::string>{"add 5 soft"}));
}

}  // namespace
