// Base64: decoding is strict, so any text it accepts is the one encoding of its bytes; and
// any bytes encode to a text that decodes back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/compression/Compression.h"

namespace C = Engine::Compression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const C::Bytes decoded = C::Base64Decode(text);
        if (C::Base64Encode(decoded) != text) std::abort();
    } catch (const C::CompressionError&) {
    }
    const C::ByteView bytes(data, size);
    if (C::Base64Decode(C::Base64Encode(bytes)) != C::Bytes(bytes.begin(), bytes.end())) std::abort();
    return 0;
}
