/*
 * Checks that generated GUIDs have the version 4 form, vary in every random bit and do not repeat,
 * also when several threads generate at once, and that parsing accepts just the dashed text form.
 * Uniqueness is tested by collecting texts in a set, which drops duplicates, and comparing its
 * size with the number generated.
 */
#include <array>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Guid.h"

namespace Engine {
namespace {

TEST(Guid, NewGuidsAreVersion4LowercaseAndDistinct) {
    // The third group starts with the version digit 4. The fourth starts with 8, 9, a or b, the
    // hex digits whose top two bits are the variant 10.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = NewGuidString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, EveryRandomBitTakesBothValues) {
    // A partial fill or a fixed byte would leave some bit constant across many GUIDs.
    std::array<int, 128> ones{};
    // A fair bit stays constant over 400 draws with a chance of 2 in 2^400, so a failure means a
    // real defect rather than bad luck.
    constexpr int count = 400;
    for (int i = 0; i < count; ++i) {
        const Guid g = Guid::NewGuid();
        // Bits are numbered from the most significant bit of byte 0: bit 48 is the top bit of byte
        // 6, and bit 64 the top bit of byte 8.
        for (int bit = 0; bit < 128; ++bit) ones[bit] += (g.Bytes[bit / 8] >> (7 - bit % 8)) & 1;
    }
    for (int bit = 0; bit < 128; ++bit) {
        // Four version bits and two variant bits are constant by definition, which leaves 122 to
        // check.
        const bool fixedBit = (bit >= 48 && bit < 52) || bit == 64 || bit == 65;  // version and variant
        if (fixedBit) continue;
        EXPECT_GT(ones[bit], 0) << "bit " << bit;
        EXPECT_LT(ones[bit], count) << "bit " << bit;
    }
}

TEST(Guid, WorkersGenerateWithoutCollisions) {
    // Sized before the threads start and not resized afterwards, so the captured references stay
    // valid. Each thread writes to its own list and no lock is needed.
    std::vector<std::vector<std::string>> perThread(4);
    std::vector<std::thread> threads;
    for (auto& out : perThread)
        threads.emplace_back([&out] {
            for (int i = 0; i < 250; ++i) out.push_back(NewGuidString());
        });
    // All threads must have finished before their lists are read.
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (const auto& out : perThread) all.insert(out.begin(), out.end());
    EXPECT_EQ(all.size(), 1000u);
}

TEST(Guid, ParseReadsTheTextFormAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"3f2504e0-4f89-41d3-9a0c-0305e82c3301", true},    // lowercase
        {"3F2504E0-4F89-41D3-9A0C-0305E82C3301", true},    // uppercase reads too
        {"00000000-0000-0000-0000-000000000000", true},    // the empty GUID
        {"3f2504e04f8941d39a0c0305e82c3301", false},       // no dashes
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330", false},    // one digit short
        {"3f2504e0-4f89-41d3-9a0c-0305e82c33011", false},  // one digit long
        {"3f2504e0+4f89-41d3-9a0c-0305e82c3301", false},   // wrong separator
        {"3f2504e0-4f89-41d3-9a0c-0305e82c330g", false},   // not hex
        {"{3f2504e0-4f89-41d3-9a0c-0305e82c330}", false},  // braces
        {"", false},                                       // empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto g = Guid::Parse(c.text);
        // Fatal, because the value is dereferenced below when the row is expected to parse.
        ASSERT_EQ(g.has_value(), c.ok);
        if (!c.ok) continue;
        std::string lower = c.text;
        // The cast to unsigned char matters: std::tolower is undefined for negative values other
        // than EOF. Lowercasing is needed because ToString writes lowercase whatever case was
        // read.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(g->ToString(), lower);
    }
    EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000")->IsEmpty());
    EXPECT_FALSE(Guid::NewGuid().IsEmpty());
}

}  // namespace
}  // namespace Engine
