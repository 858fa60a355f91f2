/*
 * Encodes and decodes LZMA data behind a 13-byte header that this code writes and parses itself,
 * since liblzma's raw coders do not handle it. The encoder appends to growing output through a
 * stack chunk. The decoder knows the length beforehand: it checks length, properties and memory
 * need in that order, and only then allocates a buffer of exactly that length for liblzma to fill.
 */
#include <lzma.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

constexpr std::size_t Chunk = 64 * 1024;

struct StreamGuard {
    lzma_stream* stream;
    ~StreamGuard() { lzma_end(stream); }
};

const char* LzmaText(lzma_ret code) {
    switch (code) {
        case LZMA_MEM_ERROR:
            return "out of memory";
        case LZMA_MEMLIMIT_ERROR:
            return "memory limit reached";
        case LZMA_OPTIONS_ERROR:
            return "unsupported properties";
        case LZMA_DATA_ERROR:
            return "corrupt data";
        // Means that no progress was possible; with all input given at once, a decoder gets this
        // when the stream is cut short.
        case LZMA_BUF_ERROR:
            return "truncated stream";
        case LZMA_PROG_ERROR:
            return "invalid use of the library";
        default:
            return "unexpected library answer";
    }
}

}  // namespace

Bytes LzmaEncode(ByteView data) {
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) throw CompressionError("lzma: no default preset");
    // The header carries the length, so the stream needs no end marker.
    options.ext_flags = 0;
    // LZMA1EXT honours ext_flags, while plain LZMA1 in a raw encoder would write an end marker.
    // The second entry terminates the list.
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_encoder(&stream, filters);
    if (init != LZMA_OK)
        throw CompressionError(fmt::format("lzma: cannot start the encoder ({})", LzmaText(init)));
    StreamGuard guard{&stream};

    Bytes out(LzmaHeaderSize);
    // Packs three settings into one byte: lc 3, lp 0 and pb 2 give (2 * 5 + 0) * 9 + 3 = 93.
    out[0] = static_cast<std::uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    // Lowest byte first: a dictionary of 8 MiB, 0x00800000, is stored as 00 00 80 00.
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<std::uint8_t>(options.dict_size >> (8 * i));
    const std::uint64_t length = data.size();
    for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<std::uint8_t>(length >> (8 * i));

    stream.next_in = data.data();
    stream.avail_in = data.size();
    std::uint8_t chunk[Chunk];
    lzma_ret code = LZMA_OK;
    while (code != LZMA_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = Chunk;
        // All input is present from the start, so LZMA_FINISH fits every call; the loop only makes
        // room for more output.
        code = lzma_code(&stream, LZMA_FINISH);
        if (code != LZMA_OK && code != LZMA_STREAM_END)
            throw CompressionError(fmt::format("lzma: encoder failed ({})", LzmaText(code)));
        out.insert(out.end(), chunk, chunk + (Chunk - stream.avail_out));
    }
    return out;
}

Bytes LzmaDecode(ByteView encoded, std::size_t cap, std::uint64_t memoryLimit) {
    if (encoded.size() < LzmaHeaderSize)
        throw CompressionError(fmt::format("lzma: {} bytes is shorter than the header", encoded.size()));
    std::uint64_t rawLength = 0;
    for (int i = 0; i < 8; ++i) rawLength |= static_cast<std::uint64_t>(encoded[5 + i]) << (8 * i);
    const auto length = static_cast<std::int64_t>(rawLength);
    // Eight FF bytes, a common mark for an unknown length, read as -1 and are refused here.
    if (length < 0) throw CompressionError(fmt::format("lzma: negative length {} in the header", length));
    if (rawLength > cap)
        throw CompressionError(
            fmt::format("lzma: length {} in the header exceeds the cap of {} bytes", length, cap));

    const unsigned props = encoded[0];
    // The largest value the packing can give is (4 * 5 + 4) * 9 + 8 = 224.
    if (props >= 9 * 5 * 5) throw CompressionError("lzma: bad properties byte");
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    // Undoes the packing: 93 gives lc 93 % 9 = 3, lp 10 % 5 = 0 and pb 93 / 45 = 2.
    options.lc = props % 9;
    options.lp = props / 9 % 5;
    options.pb = props / 45;
    options.dict_size = 0;
    for (int i = 0; i < 4; ++i) options.dict_size |= static_cast<std::uint32_t>(encoded[1 + i]) << (8 * i);
    // Decoders treat smaller dictionaries as the minimum.
    options.dict_size = std::max(options.dict_size, LZMA_DICT_SIZE_MIN);
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    // A stream without an end marker stops only by its length, so the decoder must be told it, as
    // two 32-bit halves.
    options.ext_size_low = static_cast<std::uint32_t>(rawLength);
    options.ext_size_high = static_cast<std::uint32_t>(rawLength >> 32);
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    // The raw decoder takes no limit of its own, so its needs are checked before it starts.
    const std::uint64_t needed = lzma_raw_decoder_memusage(filters);
    // UINT64_MAX is the library's answer for settings it cannot decode, such as lc + lp above 4.
    // It needs its own test, since a memoryLimit of UINT64_MAX would let it through.
    if (needed == UINT64_MAX) throw CompressionError("lzma: unsupported properties");
    if (needed > memoryLimit)
        throw CompressionError(
            fmt::format("lzma: the decoder would need {} bytes, above the limit of {}", needed, memoryLimit));

    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    if (init != LZMA_OK)
        throw CompressionError(fmt::format("lzma: cannot start the decoder ({})", LzmaText(init)));
    StreamGuard guard{&stream};

    Bytes out(static_cast<std::size_t>(rawLength));
    stream.next_in = encoded.data() + LzmaHeaderSize;
    stream.avail_in = encoded.size() - LzmaHeaderSize;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    while (true) {
        // Truncated input cannot loop forever: after repeated calls without progress liblzma
        // answers LZMA_BUF_ERROR instead of LZMA_OK.
        const lzma_ret code = lzma_code(&stream, LZMA_FINISH);
        if (code == LZMA_STREAM_END) break;
        if (code != LZMA_OK) throw CompressionError(fmt::format("lzma: {}", LzmaText(code)));
    }
    // An end marker can stop the stream early, which would leave the tail of out as the zeros it
    // was created with.
    if (stream.total_out != rawLength)
        throw CompressionError(
            fmt::format("lzma: stream ended after {} of {} bytes", stream.total_out, rawLength));
    return out;
}

}  // namespace Engine::Compression
