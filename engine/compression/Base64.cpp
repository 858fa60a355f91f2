/*
 * Converts bytes to Base64 text and back by regrouping 8-bit bytes and 6-bit symbols through one
 * integer. The encoder looks symbols up in Alphabet; ValueOf is the inverse for the decoder. The
 * decoder accepts only text the encoder could have written, so each byte string has exactly one
 * accepted spelling.
 */
#include <fmt/format.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' also yields -1, which is how the decoder notices padding that comes too early.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(ByteView data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // The first byte lands in the top bits: "Man" is 0x4D616E, which splits into 19, 22, 5 and
        // 46, or "TWFu".
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(Alphabet[v >> 18]);
        out.push_back(Alphabet[(v >> 12) & 63]);
        out.push_back(Alphabet[(v >> 6) & 63]);
        out.push_back(Alphabet[v & 63]);
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" gives 0x4D0000, symbols 19 and 16, so "TQ==".
        std::uint32_t v = std::uint32_t{data[i]} << 16;
        if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
        out.push_back(Alphabet[v >> 18]);
        out.push_back(Alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? Alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw CompressionError(fmt::format("base64: length {} is not a multiple of 4", text.size()));
    std::size_t padding = 0;
    // Only the last two characters can count as padding; in "A===" the '=' at position 1 stays
    // among the data and is refused by the loop.
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int v = ValueOf(text[i]);
        if (v < 0) {
            // Report the place, not the text: it may hold a secret.
            throw CompressionError(
                text[i] == '=' ? fmt::format("base64: padding at position {} before the end", i)
                               : fmt::format("base64: character outside the alphabet at position {}", i));
        }
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The loop left 4 - padding symbols in group. "TQ==" leaves 0x4D0, whose upper 8 bits are the
    // byte 0x4D; "TR==" leaves 0x4D1 and is refused.
    if (padding == 2) {
        // "xx==": 12 bits, of which the low 4 must be zero.
        if (group & 0x0F) throw CompressionError("base64: non-zero bits in the padded group");
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        // "xxx=": 18 bits, of which the low 2 must be zero.
        if (group & 0x03) throw CompressionError("base64: non-zero bits in the padded group");
        // "TWE=" leaves 0x13584: shifting by 10 gives 0x4D, and by 2 gives 0x4D61, which the cast
        // cuts to 0x61.
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

}  // namespace Engine::Compression
