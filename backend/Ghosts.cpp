#include "backend/Ghosts.h"

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "backend/datamodel/Extensions.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/compression/Compression.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/WhenAll.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
namespace Z = Engine::Compression;
using HTTP::HTTPv2;

namespace {

// Trajectories are nearly all ASCII: eight bytes at a time spares the per-code-point walk.
bool IsAscii(const char* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) & 0x80) return false;
    return true;
}

// Well-formed UTF-8 of the bytes, invalid sequences as U+FFFD. Unlike Utf8::ToText a leading
// U+FEFF is a character of the text here and is kept.
std::string ValidUtf8(std::string bytes) {
    if (IsAscii(bytes.data(), bytes.size()) || Engine::Utf8::IsValid(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() + 8);
    std::size_t pos = 0;
    while (pos < bytes.size()) Engine::Utf8::Append(out, Engine::Utf8::Next(bytes, pos));
    return out;
}

// One Get's list, shared by its ghosts' tasks; each puts its unpacked text in under the lock.
struct Fetch {
    std::mutex mutex;
    std::vector<DM::Ghost> ghosts;

    void Place(const std::string& uuid, std::string data) {
        std::lock_guard lock(mutex);
        Extensions::Update(
            ghosts, [&](const DM::Ghost& g) { return g.uuid == uuid; },
            [&](const DM::Ghost& g) {
                DM::Ghost copy = g;
                copy.data = std::move(data);
                return copy;
            });
    }
};

// The cache lives in a folder of its own: a uuid is the server's text, and in the data folder
// itself it could name the preferences, the credential store or the save and replace them.
constexpr const char* CacheFolder = "ghosts";

// Replaces the cache file, making its folder first when needed. Any thread.
Engine::WriteResult WriteCacheFile(const std::string& path, std::string_view text) {
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!Engine::EnsureDirectory(folder)) return {false, "[Ghosts] the cache folder cannot be made"};
    return Engine::File::WriteAllText(path, text);
}

std::runtime_error CacheError(const std::string& uuid, const std::string& what) {
    return std::runtime_error(fmt::format("[Ghosts] ghost {}: {}", uuid, what));
}

// One ghost: from its cache file when that unpacks, else downloaded, unpacked and cached. The
// file work and the unpacking run on a worker, the download starts on the main thread. The
// ghost is a copy: the list itself is only touched through fetch.
Engine::Task<void> LoadGhost(std::shared_ptr<Fetch> fetch, DM::Ghost ghost) {
    const std::string& uuid = ghost.uuid;
    const std::optional<std::string> route = Ghosts::StaticRoute(uuid);
    if (!route) throw std::invalid_argument(fmt::format("[Ghosts] the ghost uuid \"{}\" names no file", uuid));
    const std::optional<std::string> path = Ghosts::Path(uuid);

    if (path) {
        co_await Engine::SwitchToThreadPool{};
        if (Engine::File::Exists(*path)) {
            const std::optional<std::string> packed = Engine::File::ReadAllText(*path);
            if (!packed) throw CacheError(uuid, "its cache file cannot be read");
            bool placed = false;
            try {
                fetch->Place(uuid, Ghosts::DecompressLzma(*packed));
                placed = true;
            } catch (const Z::CompressionError& e) {
                // A file left damaged must not fail this track for good: it is fetched again.
                Engine::Log::Warning(
                    fmt::format("[Ghosts] ghost {}: its cache file does not unpack ({}); it is downloaded again", uuid,
                                e.what()));
            }
            if (placed) co_return;
        }
        co_await Engine::SwitchToMainThread{};
    }

    // Arguments are made before the await: g++ 12 may destroy temporaries of a co_await twice.
    auto download = HTTPv2::GET_STATIC(*route);
    std::string packed = co_await std::move(download);
    co_await Engine::SwitchToThreadPool{};
    // Unpacked before it is cached, so a download that does not unpack never reaches the cache.
    std::string data = Ghosts::DecompressLzma(packed);
    if (path) {
        if (const auto written = WriteCacheFile(*path, packed); !written)
            throw CacheError(uuid, "its cache file cannot be written: " + written.Error);
    }
    fetch->Place(uuid, std::move(data));
}

}  // namespace

Engine::Task<std::vector<DM::Ghost>> Ghosts::Get(DM::Location location, DM::Mode mode, std::int32_t track) {
    auto request = HTTPv2::GET<DM::Array<DM::Ghost>>(fmt::format("api/ghosts/?location={}&mode={}&track={}",
                                                                 static_cast<std::int32_t>(location),
                                                                 static_cast<std::int32_t>(mode), track));
    auto list = co_await std::move(request);
    auto fetch = std::make_shared<Fetch>();
    fetch->ghosts = list.array;

    // One task per uuid: two tasks for one uuid would update one element and write one file at once.
    std::vector<Engine::Task<void>> tasks;
    std::unordered_set<std::string> seen;
    for (const auto& ghost : list.array)
        if (seen.insert(ghost.uuid).second) tasks.push_back(LoadGhost(fetch, ghost));

    auto all = Engine::WhenAll(std::move(tasks));
    co_await std::move(all);
    std::lock_guard lock(fetch->mutex);
    co_return std::move(fetch->ghosts);
}

Engine::Task<void> Ghosts::Save(DM::Location location, DM::Mode mode, std::int32_t track, std::int32_t car,
                                std::int32_t value, std::string data) {
    std::string packed;
    std::exception_ptr error;
    co_await Engine::SwitchToThreadPool{};
    try {
        packed = CompressLzma(data);
    } catch (...) {
        error = std::current_exception();
    }
    // Back on the main thread whatever happened: the caller's continuation and the POST run there.
    co_await Engine::SwitchToMainThread{};
    if (error) std::rethrow_exception(error);
    const DM::Ghost::Out run{location, mode, track, car, value, std::move(packed)};
    auto post = HTTPv2::POST<DM::Void>("api/ghosts/", run);
    co_await std::move(post);
}

std::string Ghosts::CompressLzma(std::string_view data) {
    const std::string text = ValidUtf8(std::string(data));
    return Z::Base64Encode(Z::LzmaEncode(Z::AsBytes(text)));
}

std::string Ghosts::DecompressLzma(std::string_view compressed) {
    const Z::Bytes packed = Z::Base64Decode(compressed);
    const Z::Bytes raw = Z::LzmaDecode(packed);
    return ValidUtf8(Z::ToString(raw));
}

void Ghosts::ApplyData(std::vector<Ghost>& ghosts, const Ghost& ghost, std::string_view compressed) {
    std::string data = DecompressLzma(compressed);
    Extensions::Update(
        ghosts, [&](const Ghost& g) { return g.uuid == ghost.uuid; },
        [&](const Ghost& g) {
            Ghost copy = g;
            copy.data = std::move(data);
            return copy;
        });
}

std::optional<std::string> Ghosts::Path(std::string_view uuid) {
    if (!Engine::IsPlainFileName(uuid)) return std::nullopt;
    const auto folder = Engine::DataPath(CacheFolder);
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(uuid);
}

bool Ghosts::Exists(std::string_view uuid) {
    const auto path = Path(uuid);
    return path && Engine::File::Exists(*path);
}

std::optional<std::string> Ghosts::Read(std::string_view uuid) {
    const auto path = Path(uuid);
    if (!path) return std::nullopt;
    return Engine::File::ReadAllText(*path);
}

Engine::WriteResult Ghosts::Write(std::string_view uuid, std::string_view text) {
    const auto path = Path(uuid);
    if (!path) return {false, fmt::format("[Ghosts] \"{}\" is not a plain file name", uuid)};
    return WriteCacheFile(*path, text);
}

std::optional<std::string> Ghosts::StaticRoute(std::string_view uuid) {
    // Dot segments are resolved away by URL handling, whatever their encoding.
    if (uuid.empty() || uuid == "." || uuid == "..") return std::nullopt;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string route = "ghosts/";
    route.reserve(route.size() + uuid.size() * 3);
    for (const char c : uuid) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            route += c;
        } else {
            route += '%';
            route += Hex[b >> 4];
            route += Hex[b & 15];
        }
    }
    return route;
}

}  // namespace Boltwick::Backend
