/*
 * Queues screenshot requests and writes them as PNG files at the end of the frame.
 * CaptureScreenshot only stores a path and a factor; the hook set up with the state calls
 * WritePending, which works out the size and hands a row callback to WriteRows. WriteRows
 * compresses row by row and sends the result through PngFile, which frames the chunks and
 * remembers write errors. WritePng uses the same writer for pixels supplied by the caller.
 */
#include "engine/render/ScreenCapture.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/base/Application.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

constexpr int kMaxSide = 32768;

struct Request {
    std::string path;
    int superSize;
};
struct CaptureState final : ContextPart {
    CaptureState() {
        // The lambda captures nothing and finds the state through the live context when it runs.
        // The destructor removes the hook, so it does not outlive this piece.
        hook = PlayerLoop::AddHook(LoopPhase::EndOfFrame, [] { ScreenCapture::WritePending(); });
    }
    ~CaptureState() override { PlayerLoop::RemoveHook(hook); }
    std::vector<Request> pending;
    Color clear{0.19f, 0.3f, 0.47f, 1.0f};
    int hook = 0;
};
CaptureState& C() { return Detail::RenderPieceOf<CaptureState>(Detail::RenderPiece::Capture); }

// Non-finite channels become 0, the rest are clamped and rounded: 0.47 * 255 is 119.85, stored as
// 120.
uint8_t ToByte(float v) {
    float c = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    return static_cast<uint8_t>(Mathf::RoundToInt(c * 255.0f));
}

class PngFile {
public:
    explicit PngFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb"), &std::fclose) {}
    bool Open() const { return file_ != nullptr; }
    bool Ok() const { return ok_; }
    void Raw(const void* data, size_t size) {
        // The first short write sets ok_ to false for good; later writes are skipped and Close
        // reports the failure.
        if (ok_ && std::fwrite(data, 1, size, file_.get()) != size) ok_ = false;
    }
    // Writes length, type, data and checksum in that order. The checksum covers the type and the
    // data but not the length.
    void Chunk(const char* type, const uint8_t* data, size_t size) {
        uint8_t header[8];
        Put32(header, static_cast<uint32_t>(size));
        std::copy(type, type + 4, header + 4);
        Raw(header, 8);
        if (size) Raw(data, size);
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, header + 4, 4);
        // The size test matters for IEND, whose data is null: crc32 given a null buffer returns
        // its start value, which would discard the checksum of the type.
        if (size) crc = crc32(crc, data, static_cast<uInt>(size));
        uint8_t tail[4];
        Put32(tail, static_cast<uint32_t>(crc));
        Raw(tail, 4);
    }
    bool Close() {
        if (!file_) return false;
        // release() keeps the unique_ptr from closing the file a second time. The result of fclose
        // counts, since buffered bytes may fail only when flushed there.
        bool closed = std::fclose(file_.release()) == 0;
        return ok_ && closed;
    }
    // Most significant byte first, as PNG requires: 800 is written as 00 00 03 20.
    static void Put32(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    bool ok_ = true;
};

// Streams the rows through deflate so a large screenshot never sits in memory whole.
bool WriteRows(const std::string& path, int width, int height, const std::function<void(int, uint8_t*)>& row) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Error("[Render] cannot write a PNG of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    PngFile png(path);
    if (!png.Open()) {
        Log::Error("[Render] cannot open \"" + path + "\" for the screenshot");
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    png.Raw(signature, 8);
    uint8_t ihdr[13];
    PngFile::Put32(ihdr, static_cast<uint32_t>(width));
    PngFile::Put32(ihdr + 4, static_cast<uint32_t>(height));
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // no interlace
    png.Chunk("IHDR", ihdr, sizeof ihdr);

    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        Log::Error("[Render] deflate could not start for \"" + path + "\"");
        return false;
    }
    // One byte more than the pixels, for the filter type that starts each PNG row: 800 pixels need
    // 3201 bytes.
    std::vector<uint8_t> line(static_cast<size_t>(width) * 4 + 1);
    std::vector<uint8_t> out(1 << 16);
    bool ok = true;
    auto drain = [&](int flush) {
        // A full output buffer means deflate may hold more, so it is called again. Once space is
        // left over, the whole row has been consumed and the line buffer can be refilled. That
        // extra call may produce nothing, hence the test before writing a chunk.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            size_t produced = out.size() - z.avail_out;
            if (produced) png.Chunk("IDAT", out.data(), produced);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        line[0] = 0;  // filter: none
        row(y, line.data() + 1);
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        drain(Z_NO_FLUSH);
    }
    // Z_FINISH pushes out what deflate still holds; without it the compressed stream would be cut
    // short.
    if (ok) drain(Z_FINISH);
    deflateEnd(&z);
    png.Chunk("IEND", nullptr, 0);
    // Close stands first so that it runs even when compression failed.
    if (!png.Close() || !ok) {
        Log::Error("[Render] writing \"" + path + "\" failed");
        return false;
    }
    return true;
}

// With a base of "/data", "a.png" becomes "/data/a.png". If there is no base folder, the path is
// used as given.
std::string Resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string base = Application::PersistentDataPath();
    if (base.empty()) return path;
    return base.back() == '/' ? base + path : base + "/" + path;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("[Render] PNG pixel data does not match " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    // Row y starts at y * stride: for a width of 2, row 1 starts at byte 8.
    size_t stride = static_cast<size_t>(width) * 4;
    return WriteRows(path, width, height, [&](int y, uint8_t* dst) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)), stride, dst);
    });
}

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    ENGINE_ASSERT_MAIN_THREAD("ScreenCapture::CaptureScreenshot");
    if (path.empty()) {
        Log::Error("[Render] a screenshot needs a file name");
        return;
    }
    C().pending.push_back({path, std::max(1, superSize)});
}

Color ScreenCapture::ClearColor() { return C().clear; }

void ScreenCapture::SetClearColor(Color color) {
    ENGINE_ASSERT_MAIN_THREAD("ScreenCapture::SetClearColor");
    C().clear = color;
}

int ScreenCapture::PendingCount() { return static_cast<int>(C().pending.size()); }

void ScreenCapture::WritePending() {
    ENGINE_ASSERT_MAIN_THREAD("ScreenCapture::WritePending");
    // Requests are taken out before any writing, so one added meanwhile waits for the next call.
    auto requests = std::move(C().pending);
    C().pending.clear();
    Color c = C().clear;
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (auto& r : requests) {
        // The screen size is read now, not when the request was made. 64-bit arithmetic lets the
        // limit be tested before narrowing to int: 1920 * 17 = 32640 passes, 1920 * 18 = 34560 is
        // refused, and the loop goes on to the next request.
        int64_t w = static_cast<int64_t>(Application::ScreenWidth()) * r.superSize;
        int64_t h = static_cast<int64_t>(Application::ScreenHeight()) * r.superSize;
        if (w > kMaxSide || h > kMaxSide) {
            Log::Error("[Render] screenshot of " + std::to_string(w) + " x " + std::to_string(h) + " is too large");
            continue;
        }
        WriteRows(Resolve(r.path), static_cast<int>(w), static_cast<int>(h), [&](int, uint8_t* dst) {
            for (int64_t x = 0; x < w; ++x) std::copy(px, px + 4, dst + x * 4);
        });
    }
}

namespace Detail {
std::unique_ptr<ContextPart> MakeCapturePiece() { return std::make_unique<CaptureState>(); }
}  // namespace Detail

}  // namespace Engine
