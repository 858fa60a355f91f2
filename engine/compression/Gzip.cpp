/*
 * Wraps zlib's streaming calls to turn a whole buffer into gzip bytes or back. Both directions run
 * the same kind of loop: offer the unread input, let zlib fill a 64 KiB stack chunk, advance
 * offset by what was consumed and append what was produced. A guard made right after a successful
 * init frees zlib's state on return and on throw.
 */
#include <zlib.h>

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

constexpr std::size_t Chunk = 64 * 1024;
// zlib counts in 32-bit unsigned ints; larger inputs are fed in slices.
constexpr std::size_t MaxSlice = std::numeric_limits<uInt>::max();

std::string ZlibText(const z_stream& stream, int code) {
    return stream.msg != nullptr ? stream.msg : fmt::format("zlib error {}", code);
}

// Ends the stream on every way out.
struct InflateGuard {
    z_stream* stream;
    ~InflateGuard() { inflateEnd(stream); }
};
struct DeflateGuard {
    z_stream* stream;
    ~DeflateGuard() { deflateEnd(stream); }
};

}  // namespace

bool HasGzipMagic(ByteView body) {
    return body.size() >= 2 && body[0] == 0x1F && body[1] == 0x8B;
}

Bytes GzipInflate(ByteView body, std::size_t cap) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // wrapper.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw CompressionError("gzip: cannot start the decoder");
    InflateGuard guard{&stream};

    Bytes out;
    std::uint8_t chunk[Chunk];
    std::size_t offset = 0;
    bool memberOpen = true;
    while (true) {
        // Recomputed from offset each round, so input that was not consumed is offered again and a
        // body above MaxSlice arrives in pieces.
        const std::size_t slice = std::min(body.size() - offset, MaxSlice);
        stream.next_in = const_cast<Bytef*>(body.data() + offset);
        stream.avail_in = static_cast<uInt>(slice);
        stream.next_out = chunk;
        stream.avail_out = Chunk;
        const int code = inflate(&stream, Z_NO_FLUSH);
        const std::size_t consumed = slice - stream.avail_in;
        offset += consumed;
        const std::size_t produced = Chunk - stream.avail_out;
        // out.size() never passes cap, so the subtraction cannot wrap, where a sum could overflow.
        // With a cap of 100000 a first full chunk leaves 34464, and a second full one throws
        // before it is appended.
        if (produced > cap - out.size())
            throw CompressionError(fmt::format("gzip: output exceeds the cap of {} bytes", cap));
        out.insert(out.end(), chunk, chunk + produced);

        if (code == Z_STREAM_END) {
            memberOpen = false;
            // Leftover bytes go back to inflate as a new member, which fails there if they carry
            // no gzip header.
            if (offset == body.size()) break;
            // Another member follows: decode it into the same output.
            if (inflateReset(&stream) != Z_OK) throw CompressionError("gzip: cannot restart the decoder");
            memberOpen = true;
            continue;
        }
        // Z_BUF_ERROR is not listed: it only says that no progress was made, which the truncation
        // test below settles. An empty body ends there too.
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR)
            throw CompressionError(fmt::format("gzip: corrupt stream ({})", ZlibText(stream, code)));
        // No progress with every byte given: the member was cut short.
        if (offset == body.size() && produced == 0 && consumed == 0 && memberOpen)
            throw CompressionError("gzip: truncated stream");
    }
    return out;
}

Bytes GzipDeflate(ByteView data, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CompressionError(fmt::format("gzip: cannot start the encoder at level {}", level));
    DeflateGuard guard{&stream};

    Bytes out;
    std::uint8_t chunk[Chunk];
    std::size_t offset = 0;
    int code = Z_OK;
    do {
        const std::size_t slice = std::min(data.size() - offset, MaxSlice);
        stream.next_in = const_cast<Bytef*>(data.data() + offset);
        stream.avail_in = static_cast<uInt>(slice);
        // Z_FINISH goes with the last slice and has to be repeated until Z_STREAM_END; the test
        // stays true because offset + slice remains the full size. Empty data starts with Z_FINISH
        // and still yields a complete member.
        const bool last = offset + slice == data.size();
        stream.next_out = chunk;
        stream.avail_out = Chunk;
        code = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (code == Z_STREAM_ERROR) throw CompressionError("gzip: encoder failed");
        offset += slice - stream.avail_in;
        out.insert(out.end(), chunk, chunk + (Chunk - stream.avail_out));
    } while (code != Z_STREAM_END);
    return out;
}

}  // namespace Engine::Compression
