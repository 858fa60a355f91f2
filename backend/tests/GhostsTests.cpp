// Ghost transfer: the packed form, the cache file and the static route of a ghost, Get and Save
// over a scripted transport (the edge cases, the mended faults, the thread each ends on), and
// two players on the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ApiTestSupport.h"
#include "backend/Api.h"
#include "backend/Ghosts.h"
#include "engine/base/Json.h"
#include "engine/compression/Compression.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "testing/FaultyFileSystem.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
namespace Z = Engine::Compression;
using Ghost = DM::Ghost;

// A trajectory text of n samples in the race's form: every second sample, the rest zero.
std::string Trajectory(int n, float phase = 0) {
    // The arrays p, r and s are built side by side with n entries each, so they stay equally long.
    // A comma goes before every entry but the first, and n = 0 gives three empty arrays.
    std::string p, r, s;
    for (int i = 0; i < n; ++i) {
        // Rounds up, so an odd n keeps its middle sample: n = 5 keeps i = 0, 1, 2 at t = 0, 0.04
        // and 0.08 and leaves two zero entries. The phase moves only the kept samples.
        const bool kept = i < (n + 1) / 2;
        const float t = kept ? static_cast<float>(2 * i) * 0.02f + phase : 0.0f;
        p += fmt::format("{}{{\"x\":{},\"y\":0.5,\"z\":{}}}", i ? "," : "", t * 10, t * 3);
        r += fmt::format("{}{{\"x\":0.0,\"y\":{},\"z\":0.0,\"w\":{}}}", i ? "," : "", kept ? 0.1f : 0.0f,
                         kept ? 0.99f : 0.0f);
        s += fmt::format("{}{}", i ? "," : "", kept ? 0.25f : 0.0f);
    }
    return "{\"p\":[" + p + "],\"r\":[" + r + "],\"s\":[" + s + "]}";
}

std::string ListOf(const std::vector<Ghost>& ghosts) {
    Engine::Json::Value array = Engine::Json::Value::array();
    // Each ghost goes through the model's own ToJson and is parsed back, so the scripted list has
    // the same field names and forms that the client's model writes.
    for (const auto& g : ghosts) array.push_back(Engine::Json::Parse(DM::ToJson(g)));
    return Engine::Json::DumpCompact(array);
}

Ghost MakeGhost(std::string uuid, std::string data = "", std::int32_t value = 61000) {
    // Positional initialisation: the values follow the order in which Ghost declares its fields,
    // so reordering that struct breaks this helper. The fixed 7 and "ann" let whole ghosts be
    // compared with ==.
    return Ghost{std::move(uuid), 7, "ann", value, std::move(data)};
}

std::set<std::string> FilesIn(const std::string& folder) {
    // A set, because directory_iterator gives entries in no fixed order. Iterating a folder that
    // does not exist throws, so call this only once something has been written there.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// The exact query Get sends for City, Sprint and track 3. The scripted tests match on this text,
// so a change of parameter order or of an enumerator's number shows up here.
constexpr const char* ListRoute = "api/ghosts/?location=1&mode=2&track=3";
constexpr const char* UuidA = "3f1e9a52-0c4b-4d7e-9a51-6b2c8d0e7f14";
constexpr const char* UuidB = "8a0b4c6d-1e2f-4a3b-8c5d-7e9f0a1b2c3d";

// ---- the packed form ----

TEST(GhostsPacking, APackedTextIsBase64OfTheLengthHeaderAndTheStream) {
    // The unpacked column differs from text only where packing repairs a byte: "a\xFFb" has 3
    // bytes, but U+FFFD takes 3 in UTF-8, so 5 bytes are packed and the header must say 5.
    struct Case {
        std::string text;
        std::string unpacked;
        const char* proves;
    } cases[] = {
        {"abc", "abc", "a short text: length 3"},
        {"", "", "an empty text: length 0"},
        {"Gänse \xE2\x82\xAC", "Gänse \xE2\x82\xAC", "UTF-8 bytes are packed as they are"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b", "a byte that is no UTF-8 is packed as U+FFFD"},
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "a leading U+FEFF is part of the text"},
        {Trajectory(500), Trajectory(500), "a trajectory"},
    };
    for (const auto& c : cases) {
        const std::string packed = Ghosts::CompressLzma(c.text);
        const Z::Bytes bytes = Z::Base64Decode(packed);
        // Must stop the test when it fails, since the lines below index up to byte 12 of the
        // header.
        ASSERT_GE(bytes.size(), Z::LzmaHeaderSize) << c.proves;
        // The LZMA properties byte is (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93 =
        // 0x5D.
        EXPECT_EQ(bytes[0], 0x5D) << c.proves << ": lc 3, lp 0, pb 2";
        std::uint64_t length = 0;
        // The length is a little-endian 64-bit number in bytes 5 to 12, after the properties byte
        // and the four bytes of dictionary size. For "abc" byte 5 is 3 and the rest are 0. Each
        // byte is widened before its shift, as a shift by up to 56 would not fit an int.
        for (int i = 0; i < 8; ++i) length |= std::uint64_t{bytes[5 + i]} << (8 * i);
        EXPECT_EQ(length, c.unpacked.size()) << c.proves;
        EXPECT_EQ(Z::ToString(Z::LzmaDecode(bytes)), c.unpacked) << c.proves << ": a plain LZMA reader agrees";
        EXPECT_EQ(Ghosts::DecompressLzma(packed), c.unpacked) << c.proves;
    }
    // Unpacked bytes that are no UTF-8 come back repaired.
    EXPECT_EQ(Ghosts::DecompressLzma(Z::Base64Encode(Z::LzmaEncode(Z::AsBytes("x\xC3")))), "x\xEF\xBF\xBD");
}

TEST(GhostsPacking, HostilePackedTextsFailWithACompressionError) {
    // One valid packed run is the base of the damaged streams, so each of those rows differs from
    // working input by its own change alone.
    const Z::Bytes good = Z::LzmaEncode(Z::AsBytes(Trajectory(50)));
    const auto with = [&](auto change) {
        // A copy for each call, so that one row's damage does not leak into the next.
        Z::Bytes b = good;
        change(b);
        return Z::Base64Encode(b);
    };
    // The header rows edit the length in bytes 5 to 12 or the dictionary size in bytes 1 to 4.
    // Setting b[12] to 0x80 sets the top bit, which is the sign of a 64-bit number; setting b[9]
    // to 1 sets bit 32 and adds 4 GiB.
    const struct {
        std::string packed;
        const char* proves;
    } cases[] = {
        {"not base64!", "a character outside the alphabet"},
        {Z::Base64Encode(good) + "\n", "a line break"},
        {"QUJD", "three bytes: shorter than the header"},
        {with([](Z::Bytes& b) { b[12] = 0x80; }), "a negative length"},
        {with([](Z::Bytes& b) { b[9] = 0x01; }), "a length of 4 GiB, above the cap"},
        {with([](Z::Bytes& b) { b[1] = b[2] = b[3] = b[4] = 0xFF; }), "a 4 GiB dictionary, above the memory limit"},
        {with([](Z::Bytes& b) { b.resize(b.size() / 2); }), "a stream cut short"},
        {with([](Z::Bytes& b) { b[5] += 1; }), "a length one longer than the stream"},
    };
    // Bad base64, a bad header and a bad stream all surface as the same exception type, so a
    // caller needs a single handler for a text that does not unpack.
    for (const auto& c : cases) EXPECT_THROW(Ghosts::DecompressLzma(c.packed), Z::CompressionError) << c.proves;
}

TEST(GhostsPacking, ApplyDataReplacesTheFirstGhostOfThatUuidOnly) {
    std::vector<Ghost> ghosts{MakeGhost(UuidA, "list a1"), MakeGhost(UuidB, "list b"), MakeGhost(UuidA, "list a2")};
    // The ghost passed in has empty data: it serves to find the entry by uuid, and the new data
    // comes from the packed text.
    Ghosts::ApplyData(ghosts, MakeGhost(UuidA), Ghosts::CompressLzma("run"));
    EXPECT_EQ(ghosts[0], MakeGhost(UuidA, "run"));
    EXPECT_EQ(ghosts[1].data, "list b");
    EXPECT_EQ(ghosts[2].data, "list a2");
    Ghosts::ApplyData(ghosts, MakeGhost("nobody"), Ghosts::CompressLzma("run"));
    EXPECT_EQ(ghosts[1].data, "list b") << "no match changes nothing";
    // UuidB is in the list this time, so the unpack is really tried. It has to finish before the
    // entry is touched for the next check to hold.
    EXPECT_THROW(Ghosts::ApplyData(ghosts, MakeGhost(UuidB), "garbage"), Z::CompressionError);
    EXPECT_EQ(ghosts[1].data, "list b") << "a failed unpack leaves the list alone";
}

TEST(GhostsPacking, AUuidIsOnePercentEncodedPathSegmentAndOnlyAPlainNameIsCached) {
    // The two columns are independent. A slash, a backslash or a NUL can be percent-encoded into a
    // route but rules out a cache file, while "?" and "%" are allowed in both. Only the empty
    // uuid, "." and ".." have no route, since encoding leaves dots as they are; "..." is an
    // ordinary name. The NUL row gives its length because a plain literal would end at the NUL.
    const struct {
        std::string uuid;
        std::optional<std::string> route;
        bool cached;
    } cases[] = {
        {UuidA, std::string("ghosts/") + UuidA, true},
        {"a/b", "ghosts/a%2Fb", false},
        {"../api/profile/", "ghosts/..%2Fapi%2Fprofile%2F", false},
        {"x?y#z", "ghosts/x%3Fy%23z", true},
        {"50% off", "ghosts/50%25%20off", true},
        {"a\\b", "ghosts/a%5Cb", false},
        {std::string("a\0b", 3), "ghosts/a%00b", false},
        {"\xC3\xA9~_.-", "ghosts/%C3%A9~_.-", true},
        {"", std::nullopt, false},
        {".", std::nullopt, false},
        {"..", std::nullopt, false},
        {"...", "ghosts/...", true},
    };
    Engine::Testing::TempDataFolder folder;
    for (const auto& c : cases) {
        EXPECT_EQ(Ghosts::StaticRoute(c.uuid), c.route) << c.uuid;
        EXPECT_EQ(Ghosts::Path(c.uuid).has_value(), c.cached) << c.uuid;
        // Write comes before Exists and Read, so a false or empty answer from those means the uuid
        // was turned down and not merely that nothing had been stored yet.
        EXPECT_EQ(static_cast<bool>(Ghosts::Write(c.uuid, "packed")), c.cached) << c.uuid;
        EXPECT_EQ(Ghosts::Exists(c.uuid), c.cached) << c.uuid;
        EXPECT_EQ(Ghosts::Read(c.uuid), c.cached ? std::optional<std::string>("packed") : std::nullopt) << c.uuid;
    }
    EXPECT_EQ(Ghosts::Path(UuidA), folder.File("ghosts/" + std::string(UuidA)));
}

TEST(GhostsPacking, AUuidNamingOneOfTheGamesOwnFilesNeverReachesIt) {
    Engine::Testing::TempDataFolder folder;
    // These are plain names and so are cached like any uuid. They miss the player's files only
    // because the cache has its own ghosts folder below the data folder: both files exist at once
    // with different contents.
    for (const char* name : {"prefs.json", "credentials.json", "services.log"}) {
        ASSERT_TRUE(Engine::File::WriteAllText(folder.File(name), "the player's"));
        ASSERT_TRUE(Ghosts::Write(name, "packed"));
        EXPECT_EQ(Engine::File::ReadAllText(folder.File(name)), "the player's") << name;
        EXPECT_EQ(Ghosts::Read(name), "packed") << name;
    }
}

// ---- Get and Save over a scripted transport ----

class GhostsScripted : public ScriptedBackend {
protected:
    // The arguments must stay in step with ListRoute, or the scripted list answer is not found.
    Engine::Task<std::vector<Ghost>> Get() { return Ghosts::Get(DM::Location::City, DM::Mode::Sprint, 3); }
    // Returns an empty list on failure, so a caller should assert the size before indexing. EXPECT
    // is used because ASSERT needs a function that returns void.
    std::vector<Ghost> GetOk() {
        auto task = Get();
        EXPECT_TRUE(Finish(task));
        return task.IsCompletedSuccessfully() ? task.Result() : std::vector<Ghost>{};
    }
    void Serve(const std::string& uuid, const std::string& packed) {
        // Only for a uuid that has a route: StaticRoute gives nullopt for "", "." and "..", and
        // dereferencing that is undefined.
        Answer("static/" + *Ghosts::StaticRoute(uuid), packed);
    }
    int StaticRequests() const {
        const auto routes = Routes();
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // count covers the transfers since the last ClearTransfers.
        return static_cast<int>(std::count_if(routes.begin(), routes.end(),
                                              [](const std::string& r) { return r.rfind("static/", 0) == 0; }));
    }
};

TEST_F(GhostsScripted, AnEmptyListCompletesWithNoStaticRequest) {
    Answer(ListRoute, "[]");
    auto task = Get();
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.Result().empty());
    EXPECT_EQ(Routes(), std::vector<std::string>{ListRoute});
}

TEST_F(GhostsScripted, AGhostIsDownloadedOnceAndThenReadFromItsCacheFile) {
    const std::string text = Trajectory(40);
    const std::string packed = Ghosts::CompressLzma(text);
    // The listed data and the two values differ from what is served, so the comparisons below can
    // tell a replaced data field from a replaced ghost.
    Answer(ListRoute, ListOf({MakeGhost(UuidA, "as listed", 61000), MakeGhost(UuidB, "", 64000)}));
    Serve(UuidA, packed);
    Serve(UuidB, Ghosts::CompressLzma("b's run"));

    const auto first = GetOk();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], MakeGhost(UuidA, text, 61000)) << "data replaced, the rest as listed";
    EXPECT_EQ(first[1], MakeGhost(UuidB, "b's run", 64000));
    EXPECT_EQ(StaticRequests(), 2);
    EXPECT_EQ(Ghosts::Read(UuidA), packed) << "the cache holds the text exactly as downloaded";

    // Clears only the record of requests. The scripted answers stay, so the second Get is given
    // the same list without a new Answer.
    transport->ClearTransfers();
    EXPECT_EQ(GetOk(), first);
    EXPECT_EQ(Routes(), std::vector<std::string>{ListRoute}) << "the second Get sends only the list request";
}

TEST_F(GhostsScripted, GhostsSharingAUuidAreLoadedOnceIntoTheFirst) {
    // The order matters: the first pass starts with no cache files and leaves two behind, and the
    // second pass reads those. Three ghosts with two uuids therefore cost 2 downloads, then 0.
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "from the cache" : "downloaded");
        Answer(ListRoute, ListOf({MakeGhost(UuidA, "first"), MakeGhost(UuidB, "b"), MakeGhost(UuidA, "second")}));
        Serve(UuidA, Ghosts::CompressLzma("a's run"));
        Serve(UuidB, Ghosts::CompressLzma("b's run"));
        transport->ClearTransfers();

        const auto ghosts = GetOk();
        ASSERT_EQ(ghosts.size(), 3u);
        EXPECT_EQ(ghosts[0].data, "a's run");
        EXPECT_EQ(ghosts[1].data, "b's run");
        EXPECT_EQ(ghosts[2].data, "second") << "the second of one uuid keeps the list's data";
        EXPECT_EQ(StaticRequests(), cached ? 0 : 2) << "one download per uuid";
        EXPECT_EQ(FilesIn(folder.File("ghosts")), (std::set<std::string>{UuidA, UuidB})) << "one cache file per uuid";
    }
}

TEST_F(GhostsScripted, ACacheFileThatDoesNotUnpackIsDownloadedAgainOnce) {
    const std::string good = Ghosts::CompressLzma("the run");
    // Half of the packed text, so the stream ends before the length in its header is reached.
    const std::string damaged = good.substr(0, good.size() / 2);
    const struct {
        std::string cached;
        std::string served;
        bool succeeds;
        int downloads;
        std::string cachedAfter;
        const char* proves;
    } cases[] = {
        {good, good, true, 0, good, "a good cache file is used as it is"},
        {damaged, good, true, 1, good, "a damaged file is replaced by the download"},
        {"", good, true, 1, good, "an empty file (a write cut short elsewhere)"},
        {damaged, damaged, false, 1, damaged, "a download that does not unpack fails, and is not cached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proves);
        // Each row sets its own starting file, so the rows do not depend on each other. An empty
        // text still creates a file, which is a different case from having none.
        ASSERT_TRUE(Ghosts::Write(UuidA, c.cached));
        Answer(ListRoute, ListOf({MakeGhost(UuidA)}));
        Serve(UuidA, c.served);
        transport->ClearTransfers();
        log.Clear();

        auto task = Get();
        ASSERT_TRUE(Finish(task));
        if (c.succeeds)
            EXPECT_EQ(task.Result().at(0).data, "the run");
        else
            FailureAs<Z::CompressionError>(task);
        EXPECT_EQ(StaticRequests(), c.downloads);
        // The warning belongs to the cache file, not to the download: in the last row both fail to
        // unpack, yet the count stays at 1.
        EXPECT_EQ(log.Count(Engine::LogType::Warning, "does not unpack"), c.downloads);
        EXPECT_EQ(Ghosts::Read(UuidA), c.cachedAfter);
    }
}

TEST_F(GhostsScripted, UuidsThatAreNoPlainNameAreNeverCachedAndDotsFailTheirGhost) {
    const struct {
        std::string uuid;
        std::optional<std::string> route;  // nullopt: no request at all
        const char* proves;
    } cases[] = {
        {"a/b", "static/ghosts/a%2Fb", "a separator: downloaded as one segment, unpacked in memory"},
        {"../../api/profile/?x=1#y", "static/ghosts/..%2F..%2Fapi%2Fprofile%2F%3Fx%3D1%23y",
         "a path climbing out stays inside the ghosts folder"},
        {"", std::nullopt, "an empty uuid fails like a refused download"},
        {".", std::nullopt, "a dot segment"},
        {"..", std::nullopt, "two dots"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proves);
        // A new uuid for each row (UuidB-1, UuidB-2 and so on), so the other ghost always has to
        // be downloaded and leaves one more file. The count after the loop relies on this.
        const std::string other = std::string(UuidB) + "-" + std::to_string(++row);
        Answer(ListRoute, ListOf({MakeGhost(c.uuid), MakeGhost(other)}));
        if (c.route) Answer(*c.route, Ghosts::CompressLzma("odd run"));
        Serve(other, Ghosts::CompressLzma("other run"));
        transport->ClearTransfers();

        auto task = Get();
        ASSERT_TRUE(Finish(task));
        std::vector<std::string> expected{ListRoute};
        if (c.route) expected.push_back(*c.route);
        expected.push_back("static/" + *Ghosts::StaticRoute(other));
        auto routes = Routes();
        // The downloads of one Get have no promised order, so both lists are sorted from the
        // second entry on. The list request stays in front, since the uuids come from its answer.
        std::sort(routes.begin() + 1, routes.end());
        std::sort(expected.begin() + 1, expected.end());
        EXPECT_EQ(routes, expected);
        if (c.route) {
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(task.Result()[0].data, "odd run");
        } else {
            // Without a route the ghost fails before any request, so the error is an invalid
            // argument and not a refused reply.
            FailureAs<std::invalid_argument>(task);
        }
        EXPECT_TRUE(Ghosts::Exists(other)) << "the other ghost still ran to its end";
    }
    EXPECT_EQ(FilesIn(folder.File("ghosts")).size(), std::size(cases)) << "only the plain uuids have files";
}

TEST_F(GhostsScripted, OneGhostFailingFailsTheWholeGetAfterTheOthersEnd) {
    Answer(ListRoute, ListOf({MakeGhost(UuidA), MakeGhost(UuidB)}));
    // UuidA is left without an answer on purpose: the scripted transport replies 404 to a route it
    // does not know.
    Serve(UuidB, Ghosts::CompressLzma("b's run"));
    auto refused = Get();
    ASSERT_TRUE(Finish(refused));
    const auto error = FailureAs<HTTP::ApiException>(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 404);
    EXPECT_TRUE(Ghosts::Exists(UuidB)) << "the other ghost was still cached";

    // A cache write that fails fails its ghost; the old file, if any, stays whole.
    Serve(UuidA, Ghosts::CompressLzma("a's run"));
    Engine::Testing::FaultyFileSystem faulty;
    // UuidB is already cached by the first Get, so the first rename can only be the one that puts
    // UuidA's file in place.
    faulty.FailNth({Engine::Testing::FaultyFileSystem::Op::Rename}, 1);
    Engine::FileSystem::SetDefault(&faulty);
    auto unwritable = Get();
    ASSERT_TRUE(Finish(unwritable));
    // Restored once the Get has ended and while faulty is still alive, since SetDefault was handed
    // a bare pointer to this local. Exists below then looks through the normal file system.
    Engine::FileSystem::SetDefault(nullptr);
    const auto writeError = FailureAs<std::runtime_error>(unwritable);
    ASSERT_TRUE(writeError);
    EXPECT_NE(std::string(writeError->what()).find("cannot be written"), std::string::npos) << writeError->what();
    EXPECT_FALSE(Ghosts::Exists(UuidA));

    // A refused list starts no ghost at all.
    transport->ClearTransfers();
    // Replaces the list answer given earlier for this route.
    Answer(ListRoute, Reply::Answer(400, R"({"track":["Required."]})"));
    auto listRefused = Get();
    ASSERT_TRUE(Finish(listRefused));
    EXPECT_EQ(FailureAs<HTTP::ApiException>(listRefused)->body, R"({"track":["Required."]})");
    EXPECT_EQ(Routes(), std::vector<std::string>{ListRoute});
}

TEST_F(GhostsScripted, GetAndSaveEndOnTheMainThreadWhateverTheirOutcome) {
    Answer("api/ghosts/", Reply::Answer(201, R"({"uuid":"u"})"));
    Serve(UuidB, Ghosts::CompressLzma("b's run"));
    // script sets the answers and start prepares files and launches the call. EndsOnMain turns a
    // task of any result type into a Task<bool>, so Get and Save fit one table and a failed call
    // still gives a value. The rows share one folder and one set of answers: the last row
    // overrides the 201 that the Save row before it uses.
    const struct {
        const char* what;
        std::function<void()> script;
        std::function<Engine::Task<bool>()> start;
    } cases[] = {
        {"Get, read and downloaded", [&] { Answer(ListRoute, ListOf({MakeGhost(UuidA), MakeGhost(UuidB)})); },
         [&] {
             // Written beforehand so that one Get covers both ways: UuidA is read from its file
             // while UuidB is downloaded.
             EXPECT_TRUE(Ghosts::Write(UuidA, Ghosts::CompressLzma("a's run")));
             return EndsOnMain(Get());
         }},
        {"Get, a cache file that does not unpack",
         [&] { Answer(ListRoute, ListOf({MakeGhost(UuidB)})); },
         [&] {
             // Overwrites the good file that the row above left for UuidB, so this Get has to fall
             // back to the download.
             EXPECT_TRUE(Ghosts::Write(UuidB, "damaged"));
             return EndsOnMain(Get());
         }},
        {"Get, a ghost that fails on a worker", [&] { Answer(ListRoute, ListOf({MakeGhost("c"), MakeGhost(UuidB)})); },
         [&] {
             Answer("static/ghosts/c", "not packed");
             return EndsOnMain(Get());
         }},
        {"Get, a refused list", [&] { Answer(ListRoute, Reply::Answer(500)); }, [&] { return EndsOnMain(Get()); }},
        {"Save", [] {},
         [] { return EndsOnMain(Ghosts::Save(DM::Location::City, DM::Mode::Sprint, 3, 17, 61000, "run")); }},
        {"Save, refused", [&] { Answer("api/ghosts/", Reply::Answer(400, R"({"car":["No such car."]})")); },
         [] { return EndsOnMain(Ghosts::Save(DM::Location::City, DM::Mode::Sprint, 3, 17, 61000, "run")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        // Cleared for each row, so that a request on the wrong thread is blamed on the row that
        // sent it.
        startedOnMain.clear();
        auto onMain = c.start();
        ASSERT_TRUE(Finish(onMain));
        EXPECT_TRUE(onMain.Result());
        // Without this check a row that sent nothing would pass the count below with 0.
        EXPECT_FALSE(startedOnMain.empty());
        EXPECT_EQ(std::count(startedOnMain.begin(), startedOnMain.end(), false), 0) << "every request starts on main";
    }
}

TEST_F(GhostsScripted, SavePostsTheRunWithItsTrajectoryPacked) {
    Answer("api/ghosts/", Reply::Answer(201, R"({"uuid":"u"})"));
    const std::string text = Trajectory(30);
    auto task = Ghosts::Save(DM::Location::City, DM::Mode::Sprint, 2, 17, 75, text);
    EXPECT_TRUE(Sent().empty()) << "packing comes first, on a worker";
    ASSERT_TRUE(Finish(task));
    task.Result();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Verb, Engine::WebVerb::Post);
    EXPECT_EQ(Routes()[0], "api/ghosts/");
    const auto run = DM::FromJson<Ghost::Out>(*Sent()[0].Upload);
    // Compared after unpacking, so the test does not depend on the exact bytes the compressor
    // produces.
    EXPECT_EQ(Ghosts::DecompressLzma(run.data), text);
    // Takes the packed data from the request itself, so comparing the whole JSON text checks the
    // names, order and values of the other fields.
    auto expected = Ghost::Out{DM::Location::City, DM::Mode::Sprint, 2, 17, 75, run.data};
    EXPECT_EQ(*Sent()[0].Upload, DM::ToJson(expected)) << "location, mode, track, car, value, data";
}

// ---- two players on the real server ----

class GhostsOnServer : public ServerBackend {};

TEST_F(GhostsOnServer, AnotherPlayersRunArrivesWithItsTrajectoryAndIsCached) {
    const std::string text = Trajectory(300, 0.5f);
    const auto ann = Register("ann", 7);
    // As the race hands its run over: nobody can await it, so wait for its request to come back.
    Api::SaveGhost(DM::Location::City, DM::Mode::Sprint, ann.car, 61000, text, 3);
    // Waits until the upload has been answered, so that the run is on the server before the Get
    // below. Otherwise an empty list could just mean that it had not arrived.
    ASSERT_TRUE(Answered("POST api/ghosts/"));
    EXPECT_TRUE(Await(Ghosts::Get(DM::Location::City, DM::Mode::Sprint, 3)).empty())
        << "the uploader's own run is not its ghost";

    // From here on requests are bob's: the same Get that was empty for ann now returns her run.
    Register("bob");
    // Drops the requests made so far, registration included, so that exactly the list and one
    // download remain to be counted.
    recorder->Clear();
    const auto ghosts = Await(Ghosts::Get(DM::Location::City, DM::Mode::Sprint, 3));
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0].data, text);
    EXPECT_EQ(ghosts[0].username, "ann");
    EXPECT_EQ(ghosts[0].value, 61000);
    EXPECT_EQ(ghosts[0].car, 7) << "the catalogue car of the run";
    ASSERT_EQ(recorder->Routes().size(), 2u);
    EXPECT_EQ(recorder->Routes()[1], "GET static/ghosts/" + ghosts[0].uuid);
    const auto cached = Ghosts::Read(ghosts[0].uuid);
    ASSERT_TRUE(cached);
    // The cache file holds the packed text, so it has to be unpacked before it is compared with
    // the trajectory.
    EXPECT_EQ(Ghosts::DecompressLzma(*cached), text);

    recorder->Clear();
    // Equal to the first result with its trajectory, although only the list is requested: the data
    // now comes from the cache file.
    EXPECT_EQ(Await(Ghosts::Get(DM::Location::City, DM::Mode::Sprint, 3)), ghosts);
    EXPECT_EQ(recorder->Routes(), std::vector<std::string>{"GET api/ghosts/?location=1&mode=2&track=3"});
}

}  // namespace
}  // namespace Boltwick::Backend
