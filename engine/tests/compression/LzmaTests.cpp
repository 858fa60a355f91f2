/*
 * Checks the LZMA stand-alone format: a 13-byte header with one properties byte, a four-byte
 * dictionary size and an eight-byte length, followed by the stream. Encoded data must carry its
 * true length and decode back, with or without an end marker. Most refusal cases take one good
 * encoding and change a single header field or part of the stream, so that each limit is tested by
 * itself.
 */
#include <lzma.h>

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/compression/Compression.h"

namespace Engine::Compression {
namespace {

Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Writes the length little-endian into bytes 5 to 12. The cast to unsigned makes the shifts well
// defined for negative values; -1 becomes eight FF bytes.
void SetLength(Bytes& encoded, std::int64_t length) {
    for (int i = 0; i < 8; ++i)
        encoded[5 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * i));
}

// A stream as the classic stand-alone encoder writes it: with an end marker. Its header says
// "length unknown", so the true length is patched in.
Bytes EncodeWithEndMarker(ByteView data) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
    // Room for input that does not compress, plus the header. The single lzma_code call below has
    // to finish the whole stream, so the buffer cannot be allowed to fill up.
    Bytes out(data.size() + data.size() / 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(stream.total_out);
    lzma_end(&stream);
    // The encoder cannot know the length when it writes the header, so the field is overwritten
    // after the stream is complete.
    SetLength(out, static_cast<std::int64_t>(data.size()));
    return out;
}

TEST(Lzma, EncodedDataDecodesBackWithTheTrueLengthInTheHeader) {
    const std::string text = "The quick brown fox jumps over the lazy dog. The quick brown fox.";
    struct Case {
        Bytes data;
        const char* what;
    } cases[] = {
        {{}, "empty text: length 0"},
        {Bytes(text.begin(), text.end()), "short text"},
        {Noise(300'000, 7), "data that does not compress"},
        {Bytes(2'000'000, 'z'), "data that compresses well"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes encoded = LzmaEncode(c.data);
        // Stops the test here if the header is incomplete, since the lines below index into it.
        ASSERT_GE(encoded.size(), LzmaHeaderSize);
        // Default properties: lc 3, lp 0, pb 2 and an 8 MiB dictionary.
        EXPECT_EQ(encoded[0], 0x5D);
        // Little-endian 0x00800000, which is 8 MiB. The properties byte before it is (pb * 5 + lp)
        // * 9 + lc = (2 * 5 + 0) * 9 + 3 = 93, or 0x5D.
        EXPECT_EQ(Bytes(encoded.begin() + 1, encoded.begin() + 5), (Bytes{0x00, 0x00, 0x80, 0x00}));
        std::uint64_t length = 0;
        for (int i = 0; i < 8; ++i) length |= std::uint64_t{encoded[5 + i]} << (8 * i);
        EXPECT_EQ(length, c.data.size());
        EXPECT_EQ(LzmaDecode(encoded), c.data);
    }
}

TEST(Lzma, StreamsWithAnEndMarkerDecodeToo) {
    const std::string text = "ghost trajectory 0.0,1.5,2.25;0.1,1.6,2.3;";
    EXPECT_EQ(ToString(LzmaDecode(EncodeWithEndMarker(AsBytes(text)))), text);
    const Bytes noise = Noise(100'000, 3);
    EXPECT_EQ(LzmaDecode(EncodeWithEndMarker(noise)), noise);
    EXPECT_TRUE(LzmaDecode(EncodeWithEndMarker({})).empty());
}

TEST(Lzma, HostileOrDamagedInputIsRefused) {
    // Noise hardly compresses, so the encoding is long enough for the cuts and the damaged range
    // used below.
    const Bytes good = LzmaEncode(Noise(50'000, 11));
    struct Case {
        Bytes encoded;
        std::size_t cap;
        const char* what;
    } cases[] = {
        {Bytes(good.begin(), good.begin() + 12), DefaultOutputCap, "shorter than the header"},
        {[&] {
             Bytes b = good;
             // All bits set is the format's mark for an unknown length, which this decoder
             // refuses. SIZE_MAX as cap shows that the sign is checked apart from the cap.
             SetLength(b, -1);
             return b;
         }(),
         SIZE_MAX, "negative length, even without a cap"},
        {[&] {
             Bytes b = good;
             SetLength(b, INT64_MIN);
             return b;
         }(),
         SIZE_MAX, "most negative length"},
        {[&] {
             Bytes b = good;
             SetLength(b, std::int64_t{1} << 60);
             return b;
         }(),
         DefaultOutputCap, "length above the cap, refused before allocating"},
        {good, 49'999, "true length just above a small cap"},
        {[&] {
             Bytes b = good;
             b[1] = b[2] = b[3] = b[4] = 0xFF;
             return b;
         }(),
         DefaultOutputCap, "a 4 GiB dictionary is above the memory limit"},
        {[&] {
             Bytes b = good;
             // The largest valid value is (4 * 5 + 4) * 9 + 8 = 224, so this is the first one out
             // of range.
             b[0] = 225;
             return b;
         }(),
         DefaultOutputCap, "properties byte out of range"},
        {[&] {
             Bytes b = good;
             // Decodes to pb 2, lp 0 and lc 8: each is in range alone, but liblzma accepts lc + lp
             // only up to 4.
             b[0] = 9 * 5 * 2 + 8;
             return b;
         }(),
         DefaultOutputCap, "lc 8: lc + lp above 4"},
        {Bytes(good.begin(), good.end() - 100), DefaultOutputCap, "stream cut short"},
        {[&] {
             Bytes b = good;
             // The data holds 50,000 bytes, so the stream ends 100 bytes before the promised
             // length.
             SetLength(b, 50'100);
             return b;
         }(),
         DefaultOutputCap, "header promises more than the stream holds"},
        {[&] {
             Bytes b = good;
             // Starts past the 13-byte header, so only compressed data is damaged and the header
             // checks still pass.
             for (std::size_t i = 20; i < 60; ++i) b[i] ^= 0xA5;
             return b;
         }(),
         DefaultOutputCap, "corrupt stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(LzmaDecode(c.encoded, c.cap), CompressionError);
    }
    // A dictionary within the limit still decodes.
    EXPECT_EQ(LzmaDecode(good, 50'000).size(), 50'000u);
}

TEST(Lzma, TheMemoryLimitIsAParameter) {
    const Bytes encoded = LzmaEncode(AsBytes("small"));
    // The limit is weighed against the dictionary size in the header, not the data: five bytes of
    // text fail at 1 MiB and decode at 16 MiB.
    EXPECT_THROW(LzmaDecode(encoded, DefaultOutputCap, 1 << 20), CompressionError);  // 8 MiB dictionary
    EXPECT_EQ(ToString(LzmaDecode(encoded, DefaultOutputCap, 16 << 20)), "small");
}

}  // namespace
}  // namespace Engine::Compression
