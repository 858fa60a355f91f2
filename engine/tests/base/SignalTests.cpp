/*
 * Checks which handlers a Signal calls, and in what order, when they are added, removed or
 * destroyed around and during a raise, and how a Connection ties a handler to its own lifetime.
 * Handlers append a name and the raised value to a trace, and tests compare whole traces, so a
 * missing, repeated or misplaced call shows up. The allocation test depends on the replaced global
 * operator new, which serves the whole program but counts only while the calling thread has its
 * flag on.
 */
#include "engine/base/Signal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "testing/LogCapture.h"

// Counts the allocations a test's own thread makes while it asks, to show that a warm raise makes none.
namespace {
// Both counters are per thread, so allocations on other threads cannot disturb the count.
thread_local bool gCountAllocations = false;
thread_local int gAllocations = 0;
}  // namespace

// Replaces the global allocator, so it must keep the standard contract: a unique non-null pointer
// or std::bad_alloc. malloc(0) may return null, which would be taken for a failure, hence the
// one-byte minimum.
void* operator new(std::size_t size) {
    if (gCountAllocations) ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete have to hand it back with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using Engine::Connection;
using Engine::Signal;

namespace {

using Trace = std::vector<std::string>;

// A signal whose handlers write "<name><value>" to a trace; a handler may also act on the
// signal while it runs.
struct Bench {
    Signal<int> signal;
    Trace trace;
    // In order of Add and not shortened by a removal, so handles[1] stays the second handler
    // added.
    std::vector<Signal<int>::Handle> handles;

    // The stored handler captures this, so a Bench must stay where it is for as long as its signal
    // can be raised.
    Signal<int>::Handle Add(const std::string& name, std::function<void(Bench&, int)> act = {}) {
        auto h = signal.Add([this, name, act](int v) {
            // Recorded before act runs, so the entry is there even if act throws, and it precedes
            // the entries of a raise nested inside act.
            trace.push_back(name + std::to_string(v));
            if (act) act(*this, v);
        });
        handles.push_back(h);
        return h;
    }
    Trace Raise(int v) {
        // Clearing here means a handler that nests a raise has to call signal.Raise directly;
        // going through this method would wipe the outer raise's entries.
        trace.clear();
        signal.Raise(v);
        return trace;
    }
};

}  // namespace

TEST(Signal, CopyIsANewEmptySignalAndAssignmentTakesNoHandlers) {
    Signal<int> original;
    Trace trace;
    original.Add([&](int v) { trace.push_back("original" + std::to_string(v)); });

    Signal<int> copy(original);
    EXPECT_EQ(copy.Count(), 0u);
    copy.Add([&](int v) { trace.push_back("copy" + std::to_string(v)); });
    // Added after the copy was made: if the two shared one handler list, copy.Raise(1) would write
    // this entry too.
    original.Add([&](int v) { trace.push_back("original-late" + std::to_string(v)); });
    copy.Raise(1);
    original.Raise(2);
    EXPECT_EQ(trace, (Trace{"copy1", "original2", "original-late2"}));
    EXPECT_EQ(copy.Count(), 1u);
    EXPECT_EQ(original.Count(), 2u);

    // Assigning keeps the target's own listeners and takes none of the source's.
    trace.clear();
    copy = original;
    copy.Raise(3);
    EXPECT_EQ(trace, (Trace{"copy3"}));
    copy.RemoveAll();
    original.Raise(4);
    EXPECT_EQ(trace, (Trace{"copy3", "original4", "original-late4"}));
}

TEST(Signal, MoveCarriesTheHandlersAndTheirConnections) {
    Trace trace;
    auto source = std::make_unique<Signal<int>>();
    Connection connection = source->Connect([&](int v) { trace.push_back("a" + std::to_string(v)); });
    source->Add([&](int v) { trace.push_back("b" + std::to_string(v)); });

    Signal<int> moved(std::move(*source));
    // Destroying the source shows that neither the handlers nor the connection still depend on the
    // old object.
    source.reset();
    moved.Raise(1);
    EXPECT_EQ(trace, (Trace{"a1", "b1"}));
    // The connection follows its handler into the new signal.
    EXPECT_TRUE(connection.Connected());
    connection.Disconnect();
    moved.Raise(2);
    EXPECT_EQ(trace, (Trace{"a1", "b1", "b2"}));
}

// Each case builds a fresh signal, raises 1 and then 2. The first trace shows that changes made by
// a handler do not affect the raise in progress; the second shows that they did take hold
// afterwards.
TEST(Signal, ARaiseCallsTheHandlersPresentWhenItBegan) {
    struct Case {
        const char* name;
        std::function<void(Bench&)> build;
        Trace first;
        Trace second;
    };
    // Each handler acts on the signal only during the first raise (value 1).
    const std::vector<Case> cases = {
        {"added during the raise waits for the next one",
         [](Bench& b) {
             b.Add("A", [](Bench& s, int v) {
                 if (v == 1) s.Add("D");
             });
             b.Add("B");
         },
         {"A1", "B1"},
         {"A2", "B2", "D2"}},
        {"removed during the raise is still called by it",
         [](Bench& b) {
             b.Add("A", [](Bench& s, int v) {
                 if (v == 1) s.signal.Remove(s.handles[1]);
             });
             b.Add("B");
         },
         {"A1", "B1"},
         {"A2"}},
        {"a handler removes itself and the rest still run",
         [](Bench& b) {
             b.Add("A", [](Bench& s, int v) {
                 if (v == 1) s.signal.Remove(s.handles[0]);
             });
             b.Add("B");
         },
         {"A1", "B1"},
         {"B2"}},
        {"a later handler removes an earlier one",
         [](Bench& b) {
             b.Add("A");
             b.Add("B", [](Bench& s, int v) {
                 if (v == 1) s.signal.Remove(s.handles[0]);
             });
             b.Add("C");
         },
         {"A1", "B1", "C1"},
         {"B2", "C2"}},
        {"remove-all during the raise lets it finish",
         [](Bench& b) {
             b.Add("A", [](Bench& s, int v) {
                 if (v == 1) s.signal.RemoveAll();
             });
             b.Add("B");
             b.Add("C");
         },
         {"A1", "B1", "C1"},
         {}},
        {"a nested raise sees what changed before it began",
         [](Bench& b) {
             // During raise 1, A adds D, removes C and raises 10. The inner raise begins after
             // those changes and calls A, B and D; the outer one then resumes with its own
             // starting set and calls B and C.
             b.Add("A", [](Bench& s, int v) {
                 if (v != 1) return;
                 s.Add("D");
                 s.signal.Remove(s.handles[2]);
                 s.signal.Raise(10);
             });
             b.Add("B");
             b.Add("C");
         },
         {"A1", "A10", "B10", "D10", "B1", "C1"},
         {"A2", "B2", "D2"}},
        {"a handler removed during a nested raise is still called by the outer one",
         [](Bench& b) {
             b.Add("A", [](Bench& s, int v) {
                 if (v == 1) s.signal.Raise(10);
             });
             // B removes C while 10 is being raised. Both running raises began with C present, so
             // C10 and C1 still appear, and C is gone only from raise 2.
             b.Add("B", [](Bench& s, int v) {
                 if (v == 10) s.signal.Remove(s.handles[2]);
             });
             b.Add("C");
         },
         {"A1", "A10", "B10", "C10", "B1", "C1"},
         {"A2", "B2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        c.build(b);
        EXPECT_EQ(b.Raise(1), c.first);
        EXPECT_EQ(b.Raise(2), c.second);
        // Every handler left writes exactly one entry in raise 2, so the length of that trace is
        // also the expected handler count.
        EXPECT_EQ(b.signal.Count(), c.second.size());
    }
}

TEST(Signal, AHandlerMayDestroyTheSignalMidRaise) {
    Trace trace;
    auto signal = std::make_unique<Signal<int>>();
    Connection later;
    signal->Add([&](int v) {
        trace.push_back("A" + std::to_string(v));
        // Destroys the signal while its own Raise is on the stack. The handlers capture only
        // locals of the test, which outlive the call.
        signal.reset();
    });
    signal->Add([&](int v) { trace.push_back("B" + std::to_string(v)); });
    later = signal->Connect([&](int v) { trace.push_back("C" + std::to_string(v)); });
    signal->Raise(1);
    // The raise goes on with the handlers it began with.
    EXPECT_EQ(trace, (Trace{"A1", "B1", "C1"}));
    EXPECT_EQ(signal, nullptr);
    EXPECT_FALSE(later.Connected());
}

TEST(Signal, ThrowingHandlersAreLoggedOrReachTheCallerAndLeaveTheSignalWhole) {
    Engine::Testing::LogCapture log;
    Bench b;
    b.Add("A", [](Bench& s, int v) {
        if (v == 1) s.signal.Remove(s.handles[2]);
        throw std::runtime_error("boom");
    });
    b.Add("B");
    b.Add("C");

    // RaiseUnguarded is called on the signal itself, bypassing Bench::Raise, so the trace is
    // cleared by hand.
    b.trace.clear();
    EXPECT_THROW(b.signal.RaiseUnguarded(1), std::runtime_error);
    EXPECT_EQ(b.trace, (Trace{"A1"}));
    // The broken raise still ended: its removal holds and the next raise runs as usual.
    EXPECT_EQ(b.signal.Count(), 2u);

    // A throws again, but Raise catches it and goes on to B. C was removed in the broken raise.
    EXPECT_EQ(b.Raise(2), (Trace{"A2", "B2"}));
    // One entry covers both raises: the unguarded exception went to the caller and was not logged.
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "boom"), 1);
}

TEST(Signal, AWarmRaiseAllocatesNothing) {
    Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < 8; ++i) signal.Add([&sum](int v) { sum += v; });
    // Nested raises too.
    signal.Add([&signal](int v) {
        if (v == 1) signal.Raise(2);
    });
    // Warms the signal up before counting. The value 0 leaves sum unchanged and does not trigger
    // the nested raise.
    signal.Raise(0);

    gAllocations = 0;
    gCountAllocations = true;
    for (int i = 0; i < 100; ++i) signal.Raise(1);
    // Switched off before the checks, so that nothing they allocate is counted.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations, 0);
    // Each raise of 1 adds 8 * 1 and its nested raise of 2 adds 8 * 2, so 24 per round and 2400 in
    // total.
    EXPECT_EQ(sum, 100 * 8 * 3);
}

TEST(Connection, RemovesItsHandlerWhenItGoesAndOutlivesItsSignal) {
    Trace trace;
    auto signal = std::make_unique<Signal<int>>();
    auto make = [&](const char* name) {
        return signal->Connect([&trace, name](int v) { trace.push_back(name + std::to_string(v)); });
    };
    Connection kept = make("kept");
    {
        Connection scoped = make("scoped");
        signal->Raise(1);
    }
    signal->Raise(2);
    EXPECT_EQ(trace, (Trace{"kept1", "scoped1", "kept2"}));

    // Moving hands the handler over; assigning over a connection removes the handler it had.
    Connection other = std::move(kept);
    EXPECT_FALSE(kept.Connected());
    EXPECT_TRUE(other.Connected());
    // The handler named "kept" is removed by this assignment, which is why raise 3 reaches only
    // the replacement.
    other = make("replacement");
    trace.clear();
    signal->Raise(3);
    EXPECT_EQ(trace, (Trace{"replacement3"}));
    EXPECT_EQ(signal->Count(), 1u);

    // The signal goes first: the connection has nothing left to remove.
    signal.reset();
    EXPECT_FALSE(other.Connected());
    // Disconnecting after the signal is gone has to be harmless; the test passes by getting
    // through this call.
    other.Disconnect();
}

TEST(Connection, DisconnectedDuringARaiseIsStillCalledByIt) {
    Trace trace;
    Signal<int> signal;
    Connection second;
    signal.Add([&](int v) {
        trace.push_back("A" + std::to_string(v));
        // Captured by reference because the connection is assigned after this handler is added.
        // Raise 2 disconnects it a second time, which must do nothing.
        second.Disconnect();
    });
    second = signal.Connect([&](int v) { trace.push_back("B" + std::to_string(v)); });
    signal.Raise(1);
    signal.Raise(2);
    EXPECT_EQ(trace, (Trace{"A1", "B1", "A2"}));
}
