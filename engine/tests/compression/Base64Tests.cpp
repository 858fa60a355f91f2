/*
 * Checks Base64 in both directions: known pairs, round trips over many lengths, and malformed text
 * that must throw CompressionError. The decoder is held to one accepted spelling per byte
 * sequence, so whitespace, the URL-safe alphabet and stray low bits are all refused.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

// The bytes FB FF BF split into the six-bit values 62, 63, 62, 63, which are '+' and '/' in turn.
TEST(Base64, EncodesTheStandardVectors) {
    struct Case {
        Bytes data;
        const char* text;
    } cases[] = {
        {{}, ""},  // RFC 4648 test vectors
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{'f', 'o', 'o', 'b'}, "Zm9vYg=="},
        {{'f', 'o', 'o', 'b', 'a'}, "Zm9vYmE="},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, "Zm9vYmFy"},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},  // the standard alphabet's last two characters
        {{0x00}, "AA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(c.data), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.data);
    }
}

TEST(Base64, EveryByteAndLengthRoundTrips) {
    Bytes data;
    // Lengths 0 to 299 cover each padding case, and since 37 is odd, 256 successive values of i *
    // 37 + 11 take on every byte value once.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(Base64Decode(Base64Encode(data)), data) << data.size();
        data.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    }
    const std::string encoded = Base64Encode(Bytes(1000, 0xAB));
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);  // no line breaks
}

// In "Zh==" the 'h' is 33, binary 100001, and its last four bits belong to no byte; "Zg==" leaves
// them zero.
TEST(Base64, DecodingIsStrict) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"Zg=", "length not a multiple of 4"},
        {"Zg", "padding missing"},
        {"Z===", "three padding characters"},
        {"====", "only padding"},
        {"=Zg=", "padding at the start"},
        {"Zg==Zg==", "padding in the middle"},
        {"Zm9\n", "a line break"},
        {"Zm 9", "a space"},
        {"Zm-v", "URL-safe '-'"},
        {"Zm_v", "URL-safe '_'"},
        {"Zm9v\xC3\xA9==", "a non-ASCII byte"},
        {"Zh==", "non-zero bits after the last byte (one byte)"},
        {"Zm9=", "non-zero bits after the last byte (two bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(Base64Decode(c.text), CompressionError);
    }
}

}  // namespace
}  // namespace Engine::Compression
