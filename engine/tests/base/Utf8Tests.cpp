#include <string>

#include <gtest/gtest.h>

#include "engine/base/Utf8.h"

namespace Engine {
namespace {

constexpr char32_t R = Utf8::ReplacementCharacter;

TEST(Utf8, DecodeReplacesEachInvalidSubpartWithOneReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u32string codePoints;
    } cases[] = {
        {"aZ", U"aZ"},                        // ASCII
        {"\xC3\xA9", U"\u00E9"},              // two bytes
        {"\xE2\x82\xAC", U"\u20AC"},          // three bytes
        {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
        {"\xEF\xBB\xBFx", U"\uFEFFx"},        // Decode keeps a byte-order mark
        {"\x80x", {R, U'x'}},                 // stray continuation byte
        {"\xC0\xAF", {R, R}},                 // overlong lead, then a stray
        {"\xE0\x80\xAF", {R, R, R}},          // overlong three-byte form
        {"\xED\xA0\x80", {R, R, R}},          // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},   // above U+10FFFF
        {"\xF5\x80", {R, R}},                 // lead byte that never occurs
        {"\xE2\x82", {R}},                    // cut short at the end: one replacement
        {"\xE2\x82"
         "A",
         {R, U'A'}},  // cut short before a valid byte, which is kept
        {"\xF0\x9F\x98"
         "\xC3\xA9",
         {R, U'\u00E9'}},                               // cut short before a valid sequence
        {std::string("a\0b", 3), {U'a', U'\0', U'b'}},  // NUL is a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.codePoints);
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.codePoints.find(R) == std::u32string::npos);
    }
}

TEST(Utf8, EncodeWritesNoMarkAndReplacesInvalidCodePoints) {
    EXPECT_EQ(Utf8::Encode(U"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, U'a', 0x110000}),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
    EXPECT_FALSE(Utf8::HasBom(Utf8::Encode(U"text")));
    const std::u32string all = {0x7F,   0x80,    0x7FF,   0x800,
                                0xFFFF, 0x10000, 0x10FFFF};  // every length boundary
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(all)), all);
    EXPECT_TRUE(Utf8::IsValid("\xEF\xBF\xBD"));  // a real U+FFFD is valid
}

TEST(Utf8, ToTextDropsOneMarkAndRepairsInvalidBytes) {
    EXPECT_EQ(Utf8::ToText("\xEF\xBB\xBF{\"a\":1}"), "{\"a\":1}");
    EXPECT_EQ(Utf8::ToText("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");  // only the leading one
    EXPECT_EQ(Utf8::ToText("ok \xFF!"), "ok \xEF\xBF\xBD!");
    EXPECT_EQ(Utf8::ToText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8::StripBom("\xEF\xBB"), "\xEF\xBB");  // a partial mark is not one
    EXPECT_EQ(Utf8::ToText(""), "");
}

}  // namespace
}  // namespace Engine
