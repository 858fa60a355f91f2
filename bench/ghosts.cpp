// Unpacking a downloaded ghost: a three-minute run sampled at the fixed step (50 a second, so
// 9,000 entries per array in the race's trajectory form, generated along a smooth path so that it
// packs like a real run), packed as the game uploads it. Ghosts::DecompressLzma (Base64, LZMA,
// UTF-8 repair) against the least the same work can cost: a plain Base64 decode and liblzma's
// decoder called directly on the same bytes, in the same run. Target: at least 0.8x the
// reference's throughput, so at most 1.25 times its time.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <lzma.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Ghosts.h"
#include "engine/compression/Compression.h"
#include "engine/base/Json.h"

namespace {

constexpr int kSamples = 3 * 60 * 50;

// The race's trajectory text of kSamples physics steps: every second step's position, rotation
// and steering in the first half of each array, zeros in the second.
std::string MakeTrajectory() {
    using Engine::Json::FloatValue;
    Engine::Json::Value p = Engine::Json::Value::array();
    Engine::Json::Value r = Engine::Json::Value::array();
    Engine::Json::Value s = Engine::Json::Value::array();
    float x = 0, z = 0, heading = 0;
    for (int i = 0; i < kSamples; ++i) {
        Engine::Json::Value position = Engine::Json::Value::object();
        Engine::Json::Value rotation = Engine::Json::Value::object();
        float steer = 0, qy = 0, qw = 0, px = 0, py = 0, pz = 0;
        if (i < (kSamples + 1) / 2) {
            // Two physics steps of a car at about 30 m/s on gently winding road.
            const float t = static_cast<float>(2 * i) * 0.02f;
            steer = 0.35f * std::sin(t * 0.21f) + 0.1f * std::sin(t * 0.83f);
            heading += steer * 0.04f;
            x += 30.0f * 0.04f * std::sin(heading);
            z += 30.0f * 0.04f * std::cos(heading);
            px = x;
            py = 0.62f + 0.05f * std::sin(t * 1.7f);
            pz = z;
            qy = std::sin(heading * 0.5f);
            qw = std::cos(heading * 0.5f);
        }
        position["x"] = FloatValue(px);
        position["y"] = FloatValue(py);
        position["z"] = FloatValue(pz);
        rotation["x"] = FloatValue(0.0f);
        rotation["y"] = FloatValue(qy);
        rotation["z"] = FloatValue(0.0f);
        rotation["w"] = FloatValue(qw);
        p.push_back(std::move(position));
        r.push_back(std::move(rotation));
        s.push_back(FloatValue(steer));
    }
    Engine::Json::Value text = Engine::Json::Value::object();
    text["p"] = std::move(p);
    text["r"] = std::move(r);
    text["s"] = std::move(s);
    return Engine::Json::DumpCompact(text);
}

const std::string& Trajectory() {
    static const std::string text = MakeTrajectory();
    return text;
}

const std::string& Packed() {
    static const std::string packed = Boltwick::Backend::Ghosts::CompressLzma(Trajectory());
    return packed;
}

// The reference: a plain table-driven Base64 decode without checks beyond the alphabet...
std::vector<std::uint8_t> PlainBase64Decode(const std::string& text) {
    static const auto table = [] {
        std::array<std::int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
        return t;
    }();
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    std::size_t n = 0;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = table[static_cast<unsigned char>(c)];
        if (v < 0) break;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[n++] = static_cast<std::uint8_t>(group >> bits);
        }
    }
    out.resize(n);
    return out;
}

// ...then liblzma's decoder of the stand-alone format straight into a buffer of the header's length.
std::string ReferenceUnpack(const std::string& packed) {
    const std::vector<std::uint8_t> bytes = PlainBase64Decode(packed);
    std::uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= std::uint64_t{bytes[5 + i]} << (8 * i);
    std::string out(length, '\0');
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) throw std::runtime_error("lzma_alone_decoder");
    stream.next_in = bytes.data();
    stream.avail_in = bytes.size();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = out.size();
    lzma_ret code = LZMA_OK;
    while (code == LZMA_OK && stream.avail_out > 0) code = lzma_code(&stream, LZMA_FINISH);
    lzma_end(&stream);
    if (stream.total_out != length) throw std::runtime_error("lzma: short stream");
    return out;
}

void Counters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Trajectory().size()));
}

void BM_GhostsDecompressLzma(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        std::string text = Boltwick::Backend::Ghosts::DecompressLzma(packed);
        benchmark::DoNotOptimize(text.data());
    }
    Counters(state);
}
BENCHMARK(BM_GhostsDecompressLzma)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_LiblzmaAndPlainBase64(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        std::string text = ReferenceUnpack(packed);
        benchmark::DoNotOptimize(text.data());
    }
    Counters(state);
}
BENCHMARK(BM_LiblzmaAndPlainBase64)->Unit(benchmark::kMillisecond)->Repetitions(7);

// Where the unpacking's time goes: the engine's Base64 and LZMA decoders each alone.
void BM_EngineBase64DecodeAlone(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        auto bytes = Engine::Compression::Base64Decode(packed);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EngineBase64DecodeAlone)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_EngineLzmaDecodeAlone(benchmark::State& state) {
    const auto bytes = Engine::Compression::Base64Decode(Packed());
    for (auto _ : state) {
        auto raw = Engine::Compression::LzmaDecode(bytes);
        benchmark::DoNotOptimize(raw.data());
    }
}
BENCHMARK(BM_EngineLzmaDecodeAlone)->Unit(benchmark::kMillisecond)->Repetitions(7);

void PrintShare(const BenchRatio::Times& times, const char* name, const char* what) {
    const auto a = times.find(name);
    const auto b = times.find("BM_LiblzmaAndPlainBase64");
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    std::printf("%-48s ratio %6.2f  (of the reference)\n", what, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    // Both sides must give the run back exactly before either is timed.
    if (Boltwick::Backend::Ghosts::DecompressLzma(Packed()) != Trajectory() || ReferenceUnpack(Packed()) != Trajectory()) {
        std::fprintf(stderr, "the ghost does not unpack to its trajectory\n");
        return 1;
    }
    auto times = BenchRatio::RunAll(argc, argv);
    std::printf("\nghost: %d samples, %zu bytes of trajectory text, %zu bytes packed\n", kSamples,
                Trajectory().size(), Packed().size());
    BenchRatio::PrintRatio(times, "BM_GhostsDecompressLzma", "BM_LiblzmaAndPlainBase64", 1.25,
                           "ghost unpack / liblzma + plain Base64 (time)");
    const auto a = times.find("BM_GhostsDecompressLzma");
    const auto b = times.find("BM_LiblzmaAndPlainBase64");
    if (a != times.end() && b != times.end() && a->second > 0)
        std::printf("%-48s ratio %6.2f  (target >= 0.80: %s)\n", "  as throughput, ours / reference",
                    b->second / a->second, b->second / a->second >= 0.8 ? "met" : "MISSED");
    PrintShare(times, "BM_EngineBase64DecodeAlone", "  the engine's Base64 decode alone");
    PrintShare(times, "BM_EngineLzmaDecodeAlone", "  the engine's LZMA decode alone");
    BenchEngine::context.reset();
    return 0;
}
