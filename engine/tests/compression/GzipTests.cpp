/*
 * Checks gzip packing and unpacking: round trips, bodies made of several members, and the errors
 * for truncated, damaged or oversized input. Damaged input is made by packing valid data and then
 * cutting, flipping or appending bytes, so each failure has one known cause.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST(Gzip, DeflatedDataInflatesBackUnchanged) {
    struct Case {
        Bytes data;
        const char* what;
    } cases[] = {
        {{}, "empty"},
        {Bytes{'h', 'i'}, "short text"},
        {Noise(1 << 20, 1), "1 MiB that does not compress"},
        {Bytes(3 << 20, 0), "3 MiB that compresses well: many output chunks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes packed = GzipDeflate(c.data);
        EXPECT_TRUE(HasGzipMagic(packed));
        EXPECT_EQ(GzipInflate(packed), c.data);
    }
}

// The middle member is empty, so decoding must not take a member without output for the end of the
// body.
TEST(Gzip, ConcatenatedMembersAreDecodedInTurn) {
    const Bytes body =
        Concat(Concat(GzipDeflate(AsBytes("first,")), GzipDeflate({})), GzipDeflate(AsBytes("second")));
    EXPECT_EQ(ToString(GzipInflate(body)), "first,second");
}

TEST(Gzip, EveryTruncationIsAnError) {
    const Bytes whole = Concat(GzipDeflate(AsBytes("one member")), GzipDeflate(AsBytes("and another")));
    // Packs the same text again to learn where the first member ends, which relies on equal input
    // giving equal output.
    const std::size_t firstEnd = GzipDeflate(AsBytes("one member")).size();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        if (length == firstEnd) continue;  // a whole first member is a complete body
        SCOPED_TRACE(length);
        EXPECT_THROW(GzipInflate(ByteView(whole).first(length)), CompressionError);
    }
}

TEST(Gzip, CorruptDataAndTrailingGarbageAreErrors) {
    const Bytes good = GzipDeflate(AsBytes("some text that is long enough to matter"));
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x55;  // inside the deflate data: bad data or a CRC mismatch
    EXPECT_THROW(GzipInflate(flipped), CompressionError);
    Bytes badCrc = good;
    // A member ends with four CRC bytes and four length bytes, so size - 6 is the third CRC byte.
    // The deflate data stays intact and only the checksum can give the error.
    badCrc[good.size() - 6] ^= 0x01;  // the stored CRC-32
    EXPECT_THROW(GzipInflate(badCrc), CompressionError);
    EXPECT_THROW(GzipInflate(Concat(good, Bytes{'x', 'y', 'z'})), CompressionError);
    EXPECT_THROW(GzipInflate(AsBytes("plain text, not gzip")), CompressionError);
}

TEST(Gzip, OutputPastTheCapStopsWithAnError) {
    const Bytes data(1 << 20, 'a');
    const Bytes packed = GzipDeflate(data);
    EXPECT_EQ(GzipInflate(packed, data.size()).size(), data.size());  // exactly the cap is fine
    // One byte less than the real output must fail; the result is not silently shortened to the
    // cap.
    EXPECT_THROW(GzipInflate(packed, data.size() - 1), CompressionError);
    // A small body of repeated members that would expand to 80 MiB stops at the default cap.
    const Bytes member = GzipDeflate(Bytes(8u << 20, 0));
    // Each member expands to 8 MiB, so the cap has to apply to the sum over all members, not to
    // each one. The size check confirms that the packed body stays under 1 MiB.
    Bytes bomb;
    for (int i = 0; i < 10; ++i) bomb = Concat(bomb, member);
    ASSERT_LT(bomb.size(), 1u << 20);
    EXPECT_THROW(GzipInflate(bomb), CompressionError);
}

// Two bytes in the right order are enough, so a match says nothing about whether the rest is valid
// gzip.
TEST(Gzip, MagicNeedsTwoBytes) {
    struct Case {
        Bytes body;
        bool magic;
    } cases[] = {
        {{}, false},                 // empty
        {{0x1F}, false},             // one byte is not enough
        {{0x1F, 0x8B}, true},        // the magic alone
        {{0x1F, 0x8B, 0x08}, true},  // a real start
        {{0x8B, 0x1F}, false},       // wrong order
        {{'{', '"'}, false},         // JSON
    };
    for (const auto& c : cases) EXPECT_EQ(HasGzipMagic(c.body), c.magic);
}

}  // namespace
}  // namespace Engine::Compression
