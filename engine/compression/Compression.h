#pragma once
// Gzip (zlib), LZMA behind the 13-byte stand-alone header (liblzma), Base64.
// Every call is a pure function of its arguments: safe on workers.
// Failures are reported by throwing CompressionError (never a partial result); every decoder
// bounds what it allocates, so hostile input cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Compression {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Corrupt, truncated or oversized input, or a library failure. The text says which.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default bound on any decoder's output.
inline constexpr std::size_t DefaultOutputCap = std::size_t{64} << 20;  // 64 MiB
// The default bound on the LZMA decoder's working memory (dictionary and state).
inline constexpr std::uint64_t DefaultLzmaMemoryLimit = std::uint64_t{64} << 20;

// The bytes of a text, and the text of bytes, without copying or with one copy.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string ToString(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// ---- Gzip (RFC 1952) ----
// True when the body is at least two bytes long and starts with 1F 8B.
bool HasGzipMagic(ByteView body);
// Inflates a whole gzip body; members concatenated in one body are decoded in turn and their
// outputs joined. Throws CompressionError for a corrupt or truncated stream, for bytes after
// the last member that are not another member, or as soon as the output would exceed cap.
Bytes GzipInflate(ByteView body, std::size_t cap = DefaultOutputCap);
// One gzip member holding data, at zlib's level (0-9, or -1 for zlib's default).
Bytes GzipDeflate(ByteView data, int level = -1);

// ---- LZMA ----
// Header: 5 property bytes (lc/lp/pb byte, dictionary size as 32-bit little-endian), then the
// uncompressed length as signed 64-bit little-endian, then the raw LZMA stream.
inline constexpr std::size_t LzmaHeaderSize = 13;
// Encodes with liblzma's default settings (preset 6: 8 MiB dictionary, lc 3, lp 0, pb 2),
// writes the true length (0 for empty data) and no end marker.
Bytes LzmaEncode(ByteView data);
// Decodes exactly the header's length, from a stream with or without an end marker. A header
// shorter than 13 bytes, a negative length or one above cap is refused before anything is
// allocated; properties whose decoder would need more than memoryLimit bytes (a hostile
// dictionary size) are refused before decoding. A stream that ends early, is corrupt, or
// marks its end before the length is reached throws CompressionError.
Bytes LzmaDecode(ByteView encoded, std::size_t cap = DefaultOutputCap,
                 std::uint64_t memoryLimit = DefaultLzmaMemoryLimit);

// ---- Base64 (RFC 4648, standard alphabet) ----
// With "=" padding and no line breaks.
std::string Base64Encode(ByteView data);
// Strict: throws CompressionError for a length that is not a multiple of 4, any character
// outside A-Z a-z 0-9 + / (whitespace included), "=" anywhere but in the last two places, or
// non-zero bits in the padded group. "" decodes to no bytes.
Bytes Base64Decode(std::string_view text);

}  // namespace Engine::Compression
