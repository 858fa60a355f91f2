#pragma once
// Shared by the framework's tests: a fresh engine per test, captured log lines and a trace that
// test objects write what happened to, in order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace FrameworkTesting {

class Trace {
public:
    void Note(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    std::vector<std::string> lines_;
};

// Where test objects write; null outside a test, so late destructors write nowhere.
inline Trace* gTrace = nullptr;

inline void Note(const std::string& line) {
    if (gTrace) gTrace->Note(line);
}

using Lines = std::vector<std::string>;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    Lines Take() { return trace.Take(); }

    // The engine is reset first (no Core survives from an earlier test) and last.
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    Trace trace;
};

}  // namespace FrameworkTesting
