/*
 * Converts between UTF-8 bytes and code points and repairs malformed text. Next is the single
 * decoder: Decode, IsValid and ToText call it in a loop, and it moves the position forward on each
 * call, even on bad input, which is what ends those loops. Append is the matching encoder behind
 * Encode and ToText.
 */
#include "engine/base/Utf8.h"

#include <cstdint>

namespace Engine::Utf8 {

char32_t Next(std::string_view bytes, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    // The allowed range of the second byte excludes overlong forms, surrogates and > U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    // The lead byte gives the top bits and each later byte adds six: E2 82 AC starts at 0x2,
    // becomes 0x82, then 0x20AC.
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Stray continuations, C0, C1 and F5 to FF cannot start a sequence, so just this byte is
        // consumed.
        ++pos;
        return ReplacementCharacter;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= bytes.size()) {
            pos = i;
            return ReplacementCharacter;
        }
        const std::uint8_t b = byteAt(i);
        if (b < low || b > high) {
            // The offending byte is not consumed, as it may start the next character: E2 82 41
            // gives U+FFFD, then 'A'.
            pos = i;
            return ReplacementCharacter;
        }
        // The narrowed range holds for the second byte alone; later ones may be any continuation
        // byte.
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (b & 0x3F);
    }
    pos = i;
    return value;
}

void Append(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so the branches below see encodable values only.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = ReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u32string Decode(std::string_view bytes) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is an upper bound and the string
    // does not grow again.
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) out.push_back(Next(bytes, pos));
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) Append(out, c);
    return out;
}

bool IsValid(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        // U+FFFD is ambiguous here: it may be the decoder's error mark or a character really
        // present in the text, so the consumed bytes decide.
        if (Next(bytes, pos) == ReplacementCharacter) {
            // A real U+FFFD is three bytes EF BF BD; anything else that decoded to it was invalid.
            if (bytes.substr(start, pos - start) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

bool HasBom(std::string_view bytes) {
    // substr shortens to what is there, so input of under three bytes compares unequal.
    return bytes.substr(0, Bom.size()) == Bom;
}

std::string_view StripBom(std::string_view bytes) {
    return HasBom(bytes) ? bytes.substr(Bom.size()) : bytes;
}

std::string ToText(std::string_view bytes) {
    bytes = StripBom(bytes);
    // Valid text, the common case, is copied as it is.
    if (IsValid(bytes)) return std::string(bytes);
    std::string out;
    // Only a starting size: a single bad byte turns into three, so the string may still grow.
    out.reserve(bytes.size() + 8);
    std::size_t pos = 0;
    while (pos < bytes.size()) Append(out, Next(bytes, pos));
    return out;
}

}  // namespace Engine::Utf8
