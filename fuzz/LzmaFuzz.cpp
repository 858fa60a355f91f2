// Decodes arbitrary bytes as a 13-byte-header LZMA stream: refusal is fine; a crash, an
// output of another length than the header's, or an allocation past the limits is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/compression/Compression.h"

namespace C = Engine::Compression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep each run fast; hostile headers must be refused by them.
    constexpr std::size_t cap = std::size_t{1} << 20;
    constexpr std::uint64_t memoryLimit = std::uint64_t{16} << 20;
    try {
        const C::Bytes out = C::LzmaDecode(C::ByteView(data, size), cap, memoryLimit);
        std::uint64_t length = 0;
        for (int i = 0; i < 8; ++i) length |= static_cast<std::uint64_t>(data[5 + i]) << (8 * i);
        if (out.size() != length) std::abort();
    } catch (const C::CompressionError&) {
    }
    return 0;
}
