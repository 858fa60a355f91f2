#pragma once
// Ghosts: other players' recorded runs of a track, fetched with their trajectories, and the
// player's own run uploaded. The race reaches it through Api only.
//  - Get, Save: the two transfers (main thread; they end on the main thread)
//  - CompressLzma, DecompressLzma: the packed form (UTF-8, 13-byte LZMA header, Base64)
//  - ApplyData: one ghost's unpacked trajectory put into a list
//  - Path, Exists, Read, Write, StaticRoute: the cache file and the download of one ghost
//
// A trajectory travels and is cached packed; its text is opaque here. Each downloaded ghost is
// kept in a cache file named by its uuid in the data folder's "ghosts" folder (apart from the
// game's own files, which a uuid could otherwise name) and read from there in later runs; a uuid
// that is not a plain file name is never cached. Cache files are written atomically, so a write
// cut short leaves the old file or none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/Ghost.h"
#include "engine/storage/AtomicFile.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class Ghosts {
public:
    using Ghost = DataModel::Ghost;

    // The ghosts of a track with data holding each one's unpacked trajectory text. Fails with the
    // list request's error, or, once every ghost's work has ended, with the first error of any
    // ghost (a refused download, a cache file that cannot be read or written, a download that
    // does not unpack, a uuid that names no file: "", "." or ".."). Ghosts sharing a uuid are
    // loaded once, into the first of them; the others keep the data the list gave them. A cache
    // file that does not unpack is logged and downloaded again, once. Main thread; ends there.
    static Engine::Task<std::vector<Ghost>> Get(DataModel::Location location, DataModel::Mode mode,
                                                std::int32_t track);

    // Packs data on a worker, comes back to the main thread and posts the run. Fails with the
    // packing error (before anything is sent) or the request's. Main thread; ends there.
    static Engine::Task<void> Save(DataModel::Location location, DataModel::Mode mode, std::int32_t track,
                                   std::int32_t car, std::int32_t value, std::string data);

    // The packed form of a trajectory text. Invalid UTF-8 in it is packed as U+FFFD. Any thread.
    static std::string CompressLzma(std::string_view data);
    // The trajectory text of a packed form; invalid UTF-8 in the unpacked bytes becomes U+FFFD.
    // Throws Engine::Compression::CompressionError for text that is not Base64 or whose bytes are
    // not a stream of the header's length (a hostile length or dictionary is refused before
    // anything large is allocated). Any thread.
    static std::string DecompressLzma(std::string_view compressed);

    // Replaces the first element of ghosts whose uuid equals ghost.uuid by a copy with data =
    // the unpacked compressed text; nothing when none matches. Throws as DecompressLzma, leaving
    // ghosts unchanged. The caller keeps other threads off ghosts meanwhile.
    static void ApplyData(std::vector<Ghost>& ghosts, const Ghost& ghost, std::string_view compressed);

    // The cache file of a uuid: the data folder's "ghosts" folder joined with it; nullopt when it
    // is not a plain file name. Main thread (it reads the data folder's setting).
    static std::optional<std::string> Path(std::string_view uuid);
    // Whether the cache file exists; false for a uuid that has none.
    static bool Exists(std::string_view uuid);
    // The whole cache file as text; nullopt when missing, unreadable or not a plain name.
    static std::optional<std::string> Read(std::string_view uuid);
    // Replaces the cache file with text, atomically, making the folder when needed; a failure
    // names the step, and a uuid that is not a plain file name is refused.
    static Engine::WriteResult Write(std::string_view uuid, std::string_view text);

    // The static-file path of a ghost's packed trajectory: "ghosts/" and the uuid as one
    // percent-encoded path segment, so no "/", "?" or "#" in it can point the request elsewhere.
    // nullopt for "", "." and "..", which no segment can carry.
    static std::optional<std::string> StaticRoute(std::string_view uuid);
};

}  // namespace Boltwick::Backend
