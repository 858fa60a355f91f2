// Inflates arbitrary bytes as a gzip body (refusal is fine, a crash or unbounded growth is
// not), and checks that whatever is deflated inflates back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/compression/Compression.h"

namespace C = Engine::Compression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const C::ByteView input(data, size);
    // A small cap keeps each run fast; bombs must stop at it rather than grow.
    constexpr std::size_t cap = std::size_t{1} << 20;
    try {
        const C::Bytes out = C::GzipInflate(input, cap);
        if (out.size() > cap) std::abort();
    } catch (const C::CompressionError&) {
    }
    const C::Bytes packed = C::GzipDeflate(input);
    if (!C::HasGzipMagic(packed)) std::abort();
    if (C::GzipInflate(packed) != C::Bytes(input.begin(), input.end())) std::abort();
    return 0;
}
