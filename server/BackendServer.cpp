/*
 * Answers the game's backend requests over HTTP from a SQLite database. A worker thread enters at
 * Dispatch; Handle looks the path up in a route table, and the handler it picks fills a Reply that
 * Send writes out. Open handlers need no token, read handlers share one read transaction with the
 * token check, and write handlers validate first, then change data through Mutation::Apply.
 * Refusals are thrown as HttpError and become replies in Dispatch. The table is filled while Impl
 * is constructed, before Start launches the listening thread, so workers read it without a lock.
 */
#include "server/BackendServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

#include "backend/datamodel/DataModel.h"
#include "engine/compression/Compression.h"
#include "engine/base/Clock.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "server/Accounts.h"
#include "server/Body.h"
#include "server/Catalogue.h"
#include "server/Database.h"
#include "server/DeadlineHttpServer.h"
#include "server/Errors.h"
#include "server/Replies.h"
#include "server/Runs.h"
#include "server/Things.h"
#include "server/Time.h"

namespace Boltwick::Server {

namespace DM = Backend::DataModel;

namespace {

// cpp-httplib compresses text/* and the bare JSON type on its own, refusals included. Our JSON
// carries a charset, which it leaves alone, so we compress JSON ourselves and never a refusal;
// plain text (the time and the ghost files) is left to the library.
constexpr const char* JsonType = "application/json; charset=utf-8";
// Differs from JsonType on purpose: Send compares the two texts to decide whether it packs the
// body itself.
constexpr const char* TextType = "text/plain; charset=utf-8";

// Upper bound for ids and counters read from requests. Values are parsed as 64-bit and checked
// against this first, so the later casts to int32 cannot change them.
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
// Shortest gap, in seconds, between two purges of kept replies; see PurgeNowAndThen.
constexpr std::int64_t PurgeEverySeconds = 600;
// The packed trajectory's LZMA header: 5 property bytes and the 8-byte length.
constexpr std::size_t LzmaHeaderBytes = 13;
// 64 MiB, or 67,108,864 bytes: the largest unpacked length a trajectory header may claim. The
// shift is done in 64 bits because of the cast on its left operand.
constexpr std::int64_t MaxTrajectoryBytes = std::int64_t{64} << 20;

// What a handler answers, kept apart from the library's response so that Mutation can store it and
// build it again from a stored copy. The defaults suit a successful JSON answer, so handlers set
// only what differs.
struct Reply {
    int status = 200;
    std::string body;
    // Send packs a body only when this equals JsonType, and a body sent under any other type goes
    // out as it is.
    std::string contentType = JsonType;
    // A ready gzip form of body (the catalogue), or null to compress on demand.
    const std::string* gzipped = nullptr;
    // Set by Mutation when the answer comes from an earlier request with the same key; Send then
    // adds the Idempotent-Replayed header.
    bool replayed = false;
    // Extra headers. Mutation does not store them, so a replayed answer lacks them; a write
    // handler should not rely on them.
    std::vector<std::pair<std::string, std::string>> headers;
};

// Serialises one data model record as the whole body. The status has no default, so each caller
// must choose between, for example, 200 and 201.
template <class T>
Reply RecordReply(int status, const T& record) {
    Reply r;
    r.status = status;
    r.body = DM::ToJson(record);
    return r;
}

// A bare decimal integer: a JSON number.
Reply IntegerReply(int status, std::int64_t value) {
    Reply r;
    r.status = status;
    r.body = std::to_string(value);
    return r;
}

// Takes the text by value and moves it on, so a caller handing over a long trajectory with
// std::move avoids a copy.
Reply TextReply(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = TextType;
    return r;
}

// An answer with no body. The type is cleared as well, so that a kept copy of it has no type
// either, and Send returns before it sets any content.
Reply EmptyReply(int status = 204) {
    Reply r;
    r.status = status;
    r.contentType.clear();
    return r;
}

// Turns a refusal into a reply with the field messages as its JSON body. HTTP requires a 401 to
// name the expected scheme, hence the extra header for that status alone.
Reply RefusalReply(const HttpError& e) {
    Reply r;
    r.status = e.Status();
    r.body = e.Errors().ToJson();
    if (e.Status() == 401) r.headers.emplace_back("WWW-Authenticate", "Token");
    return r;
}

// Strips spaces and tabs, the two characters HTTP allows as optional white space around list
// items. The result is a view into the caller's text, so that text must outlive it; blank input
// gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "gzip" listed in Accept-Encoding without q=0.
bool AcceptsGzip(const httplib::Request& req) {
    // Must stay a named local: rest, item and the other views below all point into it.
    const auto header = req.get_header_value("Accept-Encoding");
    std::string_view rest = header;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        auto item = Trim(rest.substr(0, comma));
        // Without a further comma the rest becomes empty, which ends the loop after this item. The
        // npos case needs its own branch, since npos + 1 wraps to 0 and would start the same text
        // again.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const auto semi = item.find(';');
        const auto coding = Trim(item.substr(0, semi));
        // The first gzip entry decides. For "br, gzip;q=0.5" the item "br" is skipped here, then
        // "gzip" with the parameter "q=0.5" gives true; "gzip;q=0" gives false.
        if (coding != "gzip" && coding != "x-gzip") continue;
        if (semi == std::string_view::npos) return true;
        const auto param = Trim(item.substr(semi + 1));
        if (param.substr(0, 2) != "q=") return true;
        const auto q = param.substr(2);
        // HTTP allows at most three decimals in a weight, so these five spellings are the forms of
        // zero it permits. They are compared as text, with no need to parse a number.
        return !(q == "0" || q == "0." || q == "0.0" || q == "0.00" || q == "0.000");
    }
    return false;
}

// The one place where a Reply becomes a library response, used by Dispatch and by the early
// refusals in Configure. Status and extra headers go first, because an empty body returns before
// any content is set.
void Send(const httplib::Request& req, httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.replayed) res.set_header("Idempotent-Replayed", "true");
    if (reply.body.empty()) return;
    // A refusal (400 and up) stays unpacked even for a client that accepts gzip, so its message
    // can be read in any case.
    if (reply.status < 400 && reply.contentType == JsonType && AcceptsGzip(req)) {
        res.set_header("Content-Encoding", "gzip");
        // Tells caches that this form depends on the request's Accept-Encoding, so a packed copy
        // is not handed to a client that cannot unpack it.
        res.set_header("Vary", "Accept-Encoding");
        // The catalogue arrives with its gzip form ready, which saves packing the same bytes for
        // each request. Other JSON is packed here, on the worker thread.
        if (reply.gzipped != nullptr) {
            res.set_content(*reply.gzipped, reply.contentType);
        } else {
            const auto packed = Engine::Compression::GzipDeflate(Engine::Compression::AsBytes(reply.body));
            res.set_content(reinterpret_cast<const char*>(packed.data()), packed.size(), reply.contentType);
        }
    } else {
        res.set_content(reply.body, reply.contentType);
    }
}

// Converts the records to one JSON value and writes it without extra white space.
template <class T>
std::string ArrayJson(const std::vector<T>& records) {
    return Engine::Json::DumpCompact(Engine::Json::ToValue(records));
}

// A list answer keeps the default status 200 and the JSON type.
template <class T>
Reply ArrayReply(const std::vector<T>& records) {
    Reply r;
    r.body = ArrayJson(records);
    return r;
}

// A decimal query parameter within [min, max].
std::optional<std::int64_t> QueryInt(const httplib::Request& req, const char* name, bool required,
                                     std::int64_t min, std::int64_t max, FieldErrors& errors) {
    // A missing optional parameter gives nullopt without an error, while a missing required one
    // adds an error. Callers must therefore look at errors and not at the result alone.
    if (!req.has_param(name)) {
        if (required) errors.Add(name, "This parameter is required.");
        return std::nullopt;
    }
    const auto text = req.get_param_value(name);
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number. "12x" parses as 12 but stops before the end, so it is
    // refused; a value too large for 64 bits sets ec; a leading plus sign or space is not accepted
    // by from_chars.
    if (text.empty() || ec != std::errc() || ptr != end) {
        errors.Add(name, "A valid integer is required.");
        return std::nullopt;
    }
    if (value < min || value > max) {
        errors.Add(name, fmt::format("Ensure this value is between {} and {}.", min, max));
        return std::nullopt;
    }
    return value;
}

// Reads the three parameters that name a track. All three are read even when the first is bad, so
// one refusal lists every problem. A bad value is replaced by 0, which is also a valid value, so
// the caller must test errors before using the key.
Runs::TrackKey ReadTrack(const httplib::Request& req, FieldErrors& errors) {
    Runs::TrackKey key;
    key.location = static_cast<std::int32_t>(QueryInt(req, "location", true, 0, 3, errors).value_or(0));
    key.mode = static_cast<std::int32_t>(QueryInt(req, "mode", true, 0, 3, errors).value_or(0));
    key.track = static_cast<std::int32_t>(QueryInt(req, "track", true, 0, 100'000, errors).value_or(0));
    return key;
}

// The canonical text of a version 4 GUID: the only uuid form the server makes and accepts.
bool IsRunUuid(std::string_view text) {
    // Parsing alone is not enough: a text that parses but is spelled otherwise than ToString
    // writes it is refused, so one run has one address.
    const auto guid = Engine::Guid::Parse(text);
    return guid && guid->ToString() == text;
}

// Checks that a packed trajectory is standard Base64 around an LZMA header of a sane length.
void CheckPackedTrajectory(const std::string& data, FieldErrors& errors) {
    Engine::Compression::Bytes bytes;
    try {
        // Base64Decode reports bad text by throwing. It is caught here so that it becomes a
        // message on the "data" field, next to any others, and not a 500.
        bytes = Engine::Compression::Base64Decode(data);
    } catch (const Engine::Compression::CompressionError&) {
        errors.Add("data", "Not a packed trajectory: the text is not Base64.");
        return;
    }
    // Checked before the length is read, since the loop below touches bytes 5 to 12.
    if (bytes.size() < LzmaHeaderBytes) {
        errors.Add("data", "Not a packed trajectory: too short.");
        return;
    }
    std::uint64_t length = 0;
    // The length is little-endian, so the loop starts from the highest byte, at index 12, and
    // shifts down to index 5. With byte 5 = 0x00, byte 6 = 0x01 and the rest zero, it goes 0, then
    // 1, then (1 << 8) | 0 = 256. The trajectory itself is not unpacked.
    for (int i = 7; i >= 0; --i) length = (length << 8) | bytes[5 + static_cast<std::size_t>(i)];
    if (length > static_cast<std::uint64_t>(MaxTrajectoryBytes))
        errors.Add("data", "Not a packed trajectory: its length is out of range.");
}

// Creates the folder and its missing parents, like mkdir -p, open to the owner only (0700).
// Folders that exist keep their mode. Throws runtime_error when no name is given, a step fails or
// the result is not a folder.
void MakeFolder(const std::string& folder) {
    if (folder.empty()) throw std::runtime_error("no data folder given");
    std::string path;
    std::size_t start = 0;
    while (start <= folder.size()) {
        // Each round makes a longer leading part. For "/var/data" the parts are "" (skipped, it is
        // the root), "/var" and "/var/data"; the last has no slash after it and ends the loop.
        const auto slash = folder.find('/', start);
        path = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
        // EEXIST is accepted, since parents usually exist already. It is also reported when a
        // plain file has that name, which is why the final path is checked with stat below.
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error(
                fmt::format("cannot make the data folder {}: {}", path, std::strerror(errno)));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("the data folder " + folder + " is not a folder");
}

// Fills in the catalogue's path when the options name none.
ServerOptions WithCatalogue(ServerOptions options) {
    if (!options.cataloguePath.empty()) return options;
    // Only searched when no path was given, so a path named in the options is never replaced, even
    // if it turns out to be unreadable.
    const auto search = CatalogueSearch::ForThisProcess();
    options.cataloguePath = search.Find();
    if (options.cataloguePath.empty())
        throw std::runtime_error("no catalogue given and none found (looked for " + search.Describe() +
                                 "); name one with --catalogue");
    return options;
}

// Makes sure the folder exists before the path is returned, because Impl opens the database with
// the result straight away.
std::string DatabasePath(const std::string& folder) {
    MakeFolder(folder);
    return folder + "/boltwick.sqlite3";
}

}  // namespace

// Holds the options, data, routes and HTTP server in one object. The route handlers and library
// callbacks capture its address, so it must stay where it is; BackendServer keeps it behind a
// unique_ptr.
struct BackendServer::Impl {
    class Mutation;
    using PublicFn = std::function<Reply(const httplib::Request&, std::string_view tail)>;
    using ReadFn =
        std::function<Reply(const httplib::Request&, const Caller&, Connection&, std::string_view tail)>;
    using WriteFn = std::function<Reply(const httplib::Request&, const Caller&, Mutation&)>;

    // One route's handler. Open, Read and Write each fill one of the three and leave the others
    // empty, and Handle uses which one is set to decide about the token and the transaction.
    struct Handlers {
        PublicFn open;
        ReadFn read;
        WriteFn write;
    };

    // Applies an authenticated change inside one write transaction, once per Idempotency-Key.
    class Mutation {
    public:
        // Keeps references to the server and the caller, so it must not outlive them; Handle makes
        // it on the stack for a single request. The digest identifies the request and is compared
        // when the key comes back.
        Mutation(Impl& server, const Caller& caller, std::string key, Crypto::Digest request)
            : server_(server), caller_(caller), key_(std::move(key)), request_(request) {}

        // Runs change before it returns, so handlers may capture their locals by reference.
        // Looking up the key, changing the data and saving the answer happen in the same
        // transaction, so the change and its kept answer belong together. Without a key the change
        // simply runs each time.
        Reply Apply(const std::function<Reply(Connection&)>& change) {
            const auto now = NowSeconds();
            return server_.db.Write([&](Connection& c) {
                server_.PurgeNowAndThen(c, now);
                if (!key_.empty()) {
                    if (auto kept = Replies::Find(c, caller_.user, key_, now)) {
                        // Reusing a key for a different request is refused with 422; replaying the
                        // old answer would make the client believe its new change was applied.
                        if (kept->request != request_)
                            throw HttpError(422, "Idempotency-Key",
                                            "This key was already used for another request.");
                        Reply r;
                        r.status = kept->status;
                        r.contentType = kept->contentType;
                        r.body = std::move(kept->body);
                        r.replayed = true;
                        return r;
                    }
                }
                Reply r = change(c);
                // Only successes are kept. A refusal thrown by change leaves before this line, so
                // the client can correct the cause and send the same key again.
                if (!key_.empty() && r.status < 300)
                    Replies::Save(c, caller_.user, key_, {request_, r.status, r.contentType, r.body}, now);
                return r;
            });
        }

    private:
        // A reference back to Impl for its database and purge time.
        Impl& server_;
        const Caller& caller_;
        std::string key_;
        Crypto::Digest request_;
    };

    // Prepares everything except the listening socket, so a bad catalogue or data folder fails
    // here, before Start. Exceptions pass on to the BackendServer constructor.
    explicit Impl(ServerOptions o)
        : options(WithCatalogue(std::move(o))),
          catalogue(Catalogue::Load(options.cataloguePath)),
          db(DatabasePath(options.dataFolder)),
          accounts(db, catalogue, options.passwordIterations) {
        // Clears expired replies left from an earlier run, then notes the time, so that the first
        // requests do not purge again.
        db.Write([&](Connection& c) { Replies::Purge(c, NowSeconds()); });
        lastPurge = NowSeconds();
        AddRoutes();
        Configure();
    }

    // Purges from inside a request's own write transaction, so no timer thread is needed. With the
    // last purge at 1000, a request at 1599 does nothing and one at 1600 purges. The
    // compare-exchange lets one of several threads that see the same old time go ahead; the others
    // return.
    void PurgeNowAndThen(Connection& c, std::int64_t now) {
        auto last = lastPurge.load();
        if (now - last < PurgeEverySeconds || !lastPurge.compare_exchange_strong(last, now)) return;
        Replies::Purge(c, now);
    }

    // Registers an exact path that needs no token. Registering the same method and path again
    // replaces the earlier handler.
    void Open(const char* method, const char* path, PublicFn fn) {
        routes[Key(method, path)] = Handlers{std::move(fn), {}, {}};
    }
    // Registers an exact path whose handler runs inside a read transaction with a known caller.
    void Read(const char* method, const char* path, ReadFn fn) {
        routes[Key(method, path)] = Handlers{{}, std::move(fn), {}};
    }
    // Registers an exact path that changes data. The handler gets no Connection, only a Mutation,
    // so Apply is its way to the database.
    void Write(const char* method, const char* path, WriteFn fn) {
        routes[Key(method, path)] = Handlers{{}, {}, std::move(fn)};
    }
    // Registers paths that begin with prefix; the handler receives what follows it as tail. The
    // prefix itself does not match, so "/static/ghosts/" alone is not served by this route.
    void OpenPrefix(const char* method, const char* prefix, PublicFn fn) {
        prefixes.push_back({method, prefix, Handlers{std::move(fn), {}, {}}});
    }
    void ReadPrefix(const char* method, const char* prefix, ReadFn fn) {
        prefixes.push_back({method, prefix, Handlers{{}, std::move(fn), {}}});
    }

    // Joins method and path with a space, as in "GET /time/", so one map holds the different
    // methods of a path. Registration and lookup must both build their keys here.
    static std::string Key(std::string_view method, std::string_view path) {
        std::string key(method);
        key += ' ';
        key += path;
        return key;
    }

    void AddRoutes();
    void Configure();
    void Dispatch(const httplib::Request& req, httplib::Response& res);
    Reply Handle(const httplib::Request& req);

    // The order of these four members matters, because members are constructed in the order they
    // are declared: the catalogue and the database need paths from the options, and accounts keeps
    // references to both.
    ServerOptions options;
    Catalogue catalogue;
    Database db;
    Accounts accounts;
    DeadlineHttpServer http;
    std::thread thread;
    // The port in use, set by Start. It differs from the one in the options when those ask for
    // port 0.
    int port = 0;
    // The socket last set up by the library, noted by a callback in Configure and used by Start;
    // -1 until then. The library owns it, so it is not closed here.
    int listenSocket = -1;
    // Atomic because several workers may test and advance it at once.
    std::atomic<std::int64_t> lastPurge{0};
    std::unordered_map<std::string, Handlers> routes;
    struct Prefix {
        std::string method;
        std::string prefix;
        Handlers route;
    };
    // Searched in order of registration after the exact routes, and the first match wins. Should
    // two prefixes ever overlap, the longer one has to be added first.
    std::vector<Prefix> prefixes;
};

// Fills the route table. Write handlers share one pattern: parse and validate the body, throw all
// field errors together, then call Apply, so a malformed request never opens a write transaction.
void BackendServer::Impl::AddRoutes() {
    using Req = const httplib::Request&;

    // ---- accounts ----
    Open("POST", "/auth/registration/", [this](Req req, std::string_view) {
        // The account routes here are open because the caller has no session yet, or is asking
        // whether the token in the body is still one.
        return RecordReply(201, DM::Auth::Token{accounts.Register(ParseObject(req.body))});
    });
    Open("POST", "/auth/login/", [this](Req req, std::string_view) {
        return RecordReply(200, DM::Auth::Token{accounts.Login(ParseObject(req.body))});
    });
    Open("POST", "/auth/re-signup/", [this](Req req, std::string_view) {
        return RecordReply(200, DM::Auth::Token{accounts.ReSignup(ParseObject(req.body))});
    });
    Open("POST", "/auth/token/", [this](Req req, std::string_view) {
        return RecordReply(200, DM::Auth::Token{accounts.Confirm(ParseObject(req.body))});
    });
    Write("POST", "/auth/logout/", [](Req, const Caller& caller, Mutation& m) {
        return m.Apply([&](Connection& c) {
            Accounts::Logout(c, caller);
            return EmptyReply();
        });
    });
    Read("GET", "/auth/user/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return RecordReply(200, Accounts::User(c, caller.user));
    });
    Write("PATCH", "/auth/user/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        return m.Apply(
            [&](Connection& c) { return RecordReply(200, Accounts::ChangeUser(c, caller.user, body)); });
    });

    // ---- catalogue ----
    Read("GET", "/api/data/", [this](Req, const Caller&, Connection&, std::string_view) {
        Reply r;
        r.body = catalogue.Json();
        // Points at a string owned by the catalogue, which lives as long as Impl and so outlasts
        // the reply.
        r.gzipped = &catalogue.Gzip();
        return r;
    });

    // ---- player data ----
    Read("GET", "/api/userdata/cars/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return ArrayReply(Things::Cars(c, caller.user));
    });
    Read("GET", "/api/userdata/parts/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return ArrayReply(Things::Parts(c, caller.user));
    });
    Read("GET", "/api/userdata/garage/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return RecordReply(200, Things::Garage(c, caller.user));
    });
    Read("GET", "/api/userdata/employers/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return ArrayReply(Things::Employers(c, caller.user));
    });
    Read("GET", "/api/userdata/equipments/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return ArrayReply(Things::Equipments(c, caller.user));
    });
    Read("GET", "/api/userdata/videos/", [this](Req, const Caller& caller, Connection& c, std::string_view) {
        const auto ids = Things::Videos(c, caller.user);
        std::vector<DM::GameVideo::GameVideo> videos;
        for (const auto id : ids) {
            const auto* video = catalogue.VideoWithId(id);
            DM::GameVideo::GameVideo v;
            // A video the catalogue does not list is still returned, as a default record with just
            // its id, so the player's list keeps its length.
            if (video != nullptr) v = *video;
            v.id = id;
            videos.push_back(std::move(v));
        }
        return ArrayReply(videos);
    });
    Write("PATCH", "/api/userdata/car/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        FieldReader r(body);
        // An unknown field is an error and not ignored, so a misspelt name cannot pass as a change
        // that did nothing.
        r.OnlyKnown({"id", "car", "parts", "data"});
        const auto id = r.Integer("id", true, 1, Int32Max);
        // The result is dropped on purpose: the client may send the car's catalogue id along, but
        // it is only checked for its form and changes nothing.
        r.Integer("car", false, std::numeric_limits<std::int32_t>::min(), Int32Max);
        r.IgnoredArray("parts");
        std::optional<Engine::Color> paint;
        std::optional<std::int32_t> driveType;
        if (const auto* data = r.Object("data", true)) {
            FieldReader d(*data, "data.");
            // Sends the nested reader's errors to the outer one, so the single ThrowIfAny below
            // covers all levels. The prefix makes the messages name the full path, such as
            // "data.paint_color.r".
            d.ReportTo(r.Errors());
            d.OnlyKnown({"paint_color", "drive_type"});
            if (const auto* color = d.Object("paint_color", false)) {
                FieldReader p(*color, "data.paint_color.");
                p.ReportTo(r.Errors());
                p.OnlyKnown({"r", "g", "b", "a"});
                const auto cr = p.Number("r", true, 0.0, 1.0);
                const auto cg = p.Number("g", true, 0.0, 1.0);
                const auto cb = p.Number("b", true, 0.0, 1.0);
                const auto ca = p.Number("a", true, 0.0, 1.0);
                // A colour is set only when all four parts are valid. If one is missing, its error
                // is already noted and the request is refused below.
                if (cr && cg && cb && ca)
                    paint = Engine::Color{static_cast<float>(*cr), static_cast<float>(*cg),
                                          static_cast<float>(*cb), static_cast<float>(*ca)};
            }
            if (const auto drive = d.Integer("drive_type", false, 0, 3))
                driveType = static_cast<std::int32_t>(*drive);
            // Without this, an empty data object would pass all checks and count as a successful
            // change.
            if (!d.Has("paint_color") && !d.Has("drive_type"))
                r.Errors().Add("data", "Send paint_color, drive_type or both.");
        }
        r.ThrowIfAny();
        // id can be dereferenced here because it is required: a missing or bad one has made
        // ThrowIfAny throw.
        const auto car = static_cast<std::int32_t>(*id);
        return m.Apply([&](Connection& c) {
            return RecordReply(200, Things::ChangeCar(c, caller.user, car, paint, driveType));
        });
    });

    // ---- profile ----
    Read("GET", "/api/profile/", [](Req, const Caller& caller, Connection& c, std::string_view) {
        return RecordReply(200, Things::Profile(c, caller.user));
    });
    ReadPrefix("GET", "/api/profile/", [](Req, const Caller& caller, Connection& c, std::string_view tail) {
        // The tail must be a counter name and a closing slash. For "abc/" the name tested is
        // "abc"; a lone "/" fails the size test.
        if (tail.size() < 2 || tail.back() != '/' || !Things::IsCounter(tail.substr(0, tail.size() - 1)))
            throw HttpError(404, NonFieldErrors, "No such counter.");
        const auto name = tail.substr(0, tail.size() - 1);
        return IntegerReply(200, Things::Counter(c, caller.user, name));
    });
    Write("PATCH", "/api/profile/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        FieldReader r(body);
        std::vector<std::pair<std::string, std::int32_t>> values;
        // Goes through all the fields before anything is stored, so one bad counter refuses the
        // whole request and no part of it is applied.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (!Things::IsCounter(it.key())) {
                r.Errors().Add(it.key(), "Unknown field.");
                continue;
            }
            if (const auto v = r.Integer(it.key(), true, 0, Int32Max))
                values.emplace_back(it.key(), static_cast<std::int32_t>(*v));
        }
        // An empty object produces no field errors in the loop, so it needs a check of its own.
        if (body.empty()) r.Errors().Add(NonFieldErrors, "Send at least one counter.");
        r.ThrowIfAny();
        return m.Apply([&](Connection& c) {
            Things::SetCounters(c, caller.user, values);
            return RecordReply(200, Things::Profile(c, caller.user));
        });
    });

    // ---- purchases and mounts ----
    Write("POST", "/api/purchase/", [this](Req req, const Caller& caller, Mutation& m) {
        static const std::pair<const char*, ThingKind> keys[] = {
            {"car_id", ThingKind::Car},
            {"part_id", ThingKind::Part},
            {"garage_id", ThingKind::Garage},
            {"employer_id", ThingKind::Employer},
            {"equipment_id", ThingKind::Equipment},
            {"video_id", ThingKind::Video},
        };
        const auto body = ParseObject(req.body);
        if (body.size() != 1)
            throw HttpError(
                400, NonFieldErrors,
                "Send exactly one of car_id, part_id, garage_id, employer_id, equipment_id, video_id.");
        const auto& name = body.begin().key();
        const ThingKind* kind = nullptr;
        // Both names must be bound by reference: kind then points into the static table and stays
        // valid after the loop, where a copy would be gone.
        for (const auto& [key, k] : keys)
            if (name == key) kind = &k;
        if (kind == nullptr) throw HttpError(400, name, "Unknown field.");
        FieldReader r(body);
        const auto id = r.Integer(name, true, 1, Int32Max);
        r.ThrowIfAny();
        const auto catalogueId = static_cast<std::int32_t>(*id);
        // Checked against the catalogue in memory before the write transaction, so an unknown id
        // costs no database work.
        if (!catalogue.Has(*kind, catalogueId))
            throw HttpError(400, name,
                            fmt::format("Invalid pk \"{}\" - object does not exist.", catalogueId));
        const auto thingKind = *kind;
        return m.Apply([&](Connection& c) {
            const auto instance =
                Things::Add(c, catalogue, caller.user, thingKind, catalogueId, NowSeconds());
            // Answers with the id of the new instance, not the catalogue id that was sent. Later
            // requests that delete or mount a thing use instance ids.
            return IntegerReply(201, instance);
        });
    });
    Write("DELETE", "/api/purchase/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        if (body.size() != 1) throw HttpError(400, NonFieldErrors, "Send exactly one of car, part.");
        const auto& name = body.begin().key();
        if (name != "car" && name != "part") throw HttpError(400, name, "Unknown field.");
        FieldReader r(body);
        const auto id = r.Integer(name, true, 1, Int32Max);
        r.ThrowIfAny();
        const auto kind = name == "car" ? ThingKind::Car : ThingKind::Part;
        // An id of something the player owns, unlike the catalogue id that a purchase takes.
        const auto instance = static_cast<std::int32_t>(*id);
        return m.Apply([&](Connection& c) {
            Things::Remove(c, caller.user, kind, instance, name);
            return EmptyReply();
        });
    });
    // Mounting and ejecting take the same body and checks, so one factory makes both handlers. The
    // flag is captured by value because the handler outlives this call.
    auto tune = [](bool mount) {
        return [mount](Req req, const Caller& caller, Mutation& m) {
            const auto body = ParseObject(req.body);
            FieldReader r(body);
            r.OnlyKnown({"car", "part"});
            const auto car = r.Integer("car", true, 1, Int32Max);
            const auto part = r.Integer("part", true, 1, Int32Max);
            r.ThrowIfAny();
            return m.Apply([&](Connection& c) {
                if (mount)
                    Things::Mount(c, caller.user, static_cast<std::int32_t>(*car),
                                  static_cast<std::int32_t>(*part));
                else
                    Things::Eject(c, caller.user, static_cast<std::int32_t>(*car),
                                  static_cast<std::int32_t>(*part));
                return EmptyReply();
            });
        };
    };
    Write("POST", "/api/tune/", tune(true));
    Write("DELETE", "/api/tune/", tune(false));

    // ---- ghosts and leaderboards ----
    Read("GET", "/api/ghosts/", [](Req req, const Caller& caller, Connection& c, std::string_view) {
        FieldErrors errors;
        const auto key = ReadTrack(req, errors);
        // Tested before the key is used, since ReadTrack puts 0 in place of bad values.
        if (!errors.Empty()) throw HttpError(400, errors);
        return ArrayReply(Runs::Ghosts(c, key, caller.user));
    });
    Write("POST", "/api/ghosts/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        FieldReader r(body);
        r.OnlyKnown({"location", "mode", "track", "car", "value", "data"});
        DM::Ghost::Out run;
        run.location = static_cast<DM::Location>(r.Integer("location", true, 0, 3).value_or(0));
        run.mode = static_cast<DM::Mode>(r.Integer("mode", true, 0, 3).value_or(0));
        run.track = static_cast<std::int32_t>(r.Integer("track", true, 0, 100'000).value_or(0));
        run.car = static_cast<std::int32_t>(r.Integer("car", true, 1, Int32Max).value_or(0));
        run.value = static_cast<std::int32_t>(r.Integer("value", true, 0, Int32Max).value_or(0));
        // No limit of its own: the length is already bounded by the limit on the whole request
        // body.
        if (auto data = r.Text("data", true, std::numeric_limits<std::size_t>::max())) {
            CheckPackedTrajectory(*data, r.Errors());
            run.data = std::move(*data);
        }
        r.ThrowIfAny();
        return m.Apply([&](Connection& c) {
            // The client names its own car by instance id, while the run is saved with the
            // catalogue id. The lookup sits in the same transaction as the save, so the car cannot
            // be removed between the two.
            const auto carId = Things::CatalogueIdOf(c, caller.user, ThingKind::Car, run.car);
            if (!carId) throw HttpError(400, "car", fmt::format("You have no car with the id {}.", run.car));
            Engine::Json::Value answer = Engine::Json::Value::object();
            answer["uuid"] = Runs::Save(c, caller.user, run, *carId, NowSeconds());
            Reply reply;
            reply.status = 201;
            reply.body = Engine::Json::DumpCompact(answer);
            return reply;
        });
    });
    OpenPrefix("GET", "/static/ghosts/", [this](Req, std::string_view tail) {
        const std::string uuid(tail);
        // Checked before anything is looked up with it.
        if (!IsRunUuid(uuid)) throw HttpError(404, NonFieldErrors, "Not found.");
        // An open route has no transaction yet, so it opens its own. The trajectory is returned in
        // the packed Base64 form in which it was sent.
        auto data = db.Read([&](Connection& c) { return Runs::PackedTrajectory(c, uuid); });
        if (!data) throw HttpError(404, NonFieldErrors, "Not found.");
        return TextReply(200, std::move(*data));
    });
    Read("GET", "/api/leaderboards/", [](Req req, const Caller&, Connection& c, std::string_view) {
        FieldErrors errors;
        const auto key = ReadTrack(req, errors);
        bool allTime = false;
        if (req.has_param("all_time")) {
            const auto v = req.get_param_value("all_time");
            // Accepts a few spellings of true and false. Anything else is an error, so a typing
            // mistake does not quietly give the weekly board.
            if (v == "True" || v == "true" || v == "1") {
                allTime = true;
            } else if (!(v == "False" || v == "false" || v == "0")) {
                errors.Add("all_time", "Must be True or False.");
            }
        }
        if (!errors.Empty()) throw HttpError(400, errors);
        // Results count from the start of the current week unless all_time is set, in which case 0
        // includes everything since the epoch.
        const auto since = allTime ? 0 : WeekStart(NowSeconds());
        return ArrayReply(Runs::Leaderboard(c, key, since));
    });
    Read("GET", "/api/leaderboards/best/",
         [](Req req, const Caller& caller, Connection& c, std::string_view) {
             // One path with two answers: with any track parameter present all three are required
             // and the reply is a bare number; with none, it is the list of the player's bests.
             if (req.has_param("location") || req.has_param("mode") || req.has_param("track")) {
                 FieldErrors errors;
                 const auto key = ReadTrack(req, errors);
                 if (!errors.Empty()) throw HttpError(400, errors);
                 const auto best = Runs::Best(c, caller.user, key);
                 if (!best) throw HttpError(404, NonFieldErrors, "No result on this track.");
                 return IntegerReply(200, *best);
             }
             return ArrayReply(Runs::Bests(c, caller.user));
         });

    // ---- settings, push token, time ----
    Read("GET", "/api/remote_config/http/", [this](Req, const Caller&, Connection&, std::string_view) {
        return RecordReply(200, DM::RemoteConfig::HTTPConfig{options.httpAttempts, options.httpTimeoutSeconds,
                                                             options.httpRetryDelaySeconds});
    });
    Write("POST", "/api/push_token/", [](Req req, const Caller& caller, Mutation& m) {
        const auto body = ParseObject(req.body);
        FieldReader r(body);
        r.OnlyKnown({"token"});
        const auto token = r.Text("token", true, 4096);
        r.ThrowIfAny();
        return m.Apply([&](Connection& c) {
            Things::SavePushToken(c, caller.user, *token, NowSeconds());
            return EmptyReply(201);
        });
    });
    Open("GET", "/time/", [](Req, std::string_view) {
        auto reply = TextReply(200, Engine::Clock::UtcNow().ToString());
        // A cached time would be wrong as soon as it was reused.
        reply.headers.emplace_back("Cache-Control", "no-store");
        return reply;
    });
}

// Finds the route, checks the token and runs the handler. It refuses by throwing, except for a
// 405, which it returns; either way Dispatch gets to send a reply.
Reply BackendServer::Impl::Handle(const httplib::Request& req) {
    const Handlers* route = nullptr;
    std::string_view tail;
    // HEAD is answered as GET (cpp-httplib drops the body).
    const std::string method = req.method == "HEAD" ? "GET" : req.method;
    // Exact paths go first. "/api/profile/" is both an exact route and a prefix, and must reach
    // the handler for the whole profile.
    if (const auto it = routes.find(Key(method, req.path)); it != routes.end()) {
        route = &it->second;
    } else {
        for (const auto& p : prefixes) {
            if (p.method == method && req.path.size() > p.prefix.size() &&
                req.path.compare(0, p.prefix.size(), p.prefix) == 0) {
                route = &p.route;
                // A view into req.path, valid because the request outlives the handler.
                tail = std::string_view(req.path).substr(p.prefix.size());
                break;
            }
        }
    }
    if (route == nullptr) {
        // Tells a known path with the wrong method (405) from an unknown path (404). PUT has no
        // routes, so it gets one of these two.
        for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
            if (routes.count(Key(method, req.path)) != 0) {
                auto reply = RefusalReply(
                    HttpError(405, NonFieldErrors, fmt::format("Method \"{}\" not allowed.", req.method)));
                return reply;
            }
        }
        throw HttpError(404, NonFieldErrors, "Not found.");
    }
    // Leaves before the Authorization header is looked at, so a stale token does not stop a player
    // from logging in again.
    if (route->open) return route->open(req, tail);

    const auto authorization = req.get_header_value("Authorization");
    if (route->read) {
        // One read transaction checks the token and answers.
        return db.Read([&](Connection& c) {
            const auto caller = Accounts::Authenticate(c, authorization);
            if (!caller) throw HttpError(401, NonFieldErrors, "Invalid token.");
            return route->read(req, *caller, c, tail);
        });
    }
    // The token is checked in a short read first, so an unauthenticated request never reaches the
    // write transaction or the body checks.
    const auto caller = db.Read([&](Connection& c) { return Accounts::Authenticate(c, authorization); });
    if (!caller) throw HttpError(401, NonFieldErrors, "Invalid token.");

    std::string key;
    if (req.has_header("Idempotency-Key")) {
        key = req.get_header_value("Idempotency-Key");
        // A header that is present but malformed, or empty, is refused; going on without a key
        // would drop the protection against a double change that the client asked for.
        if (!Replies::IsValidKey(key))
            throw HttpError(400, "Idempotency-Key", "Use 1 to 128 letters, digits or the characters - _ . :");
    }
    // The method is part of the digest because paths are shared: POST and DELETE on "/api/tune/"
    // take the same body but do opposite things, so they must not count as one request.
    std::string fingerprint = req.method;
    fingerprint += '\n';
    fingerprint += req.path;
    fingerprint += '\n';
    fingerprint += req.body;
    Mutation m(*this, *caller, std::move(key), Crypto::Sha256(fingerprint));
    return route->write(req, *caller, m);
}

// Turns whatever Handle throws into a reply. The specific handlers come before std::exception
// because catch clauses are tried in order. Unexpected errors are logged in full, while the client
// gets only a general message.
void BackendServer::Impl::Dispatch(const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    try {
        reply = Handle(req);
    } catch (const HttpError& e) {
        reply = RefusalReply(e);
    } catch (const SqliteError& e) {
        // A busy or locked database is worth a retry (the game retries 503 on its own).
        const bool transient = e.IsBusy();
        Engine::Log::Error(fmt::format("[Server] {} {}: database error: {}", req.method, req.path, e.what()));
        reply = RefusalReply(
            HttpError(transient ? 503 : 500, NonFieldErrors, "The server could not store this request."));
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("[Server] {} {}: {}", req.method, req.path, e.what()));
        reply = RefusalReply(HttpError(500, NonFieldErrors, "Internal server error."));
    }
    // Outside the try block, so a failure while packing the body goes to the library's exception
    // handler set in Configure.
    Send(req, res, reply);
}

// Sets the library's limits and hooks. It must run before Start binds, since the socket options
// callback is used while binding.
void BackendServer::Impl::Configure() {
    // The library takes ownership of the pool returned here. The thread count is copied, so the
    // callback does not depend on the options.
    http.new_task_queue = [threads = options.threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    http.set_tcp_nodelay(true);
    http.set_read_timeout(options.readTimeoutSeconds, 0);
    // The read time-out above bounds one read; a client trickling its request byte by byte
    // would hold a worker forever without a bound on the whole request.
    http.SetRequestDeadline(std::chrono::seconds(options.requestDeadlineSeconds),
                            FieldErrors(NonFieldErrors, "The request took too long to arrive.").ToJson());
    http.set_write_timeout(options.writeTimeoutSeconds, 0);
    http.set_keep_alive_timeout(options.keepAliveSeconds);
    http.set_keep_alive_max_count(100'000);
    // A second bound next to the Content-Length check below: the library applies it while it reads
    // the body.
    http.set_payload_max_length(options.maxBodyBytes);
    // The library listens with a backlog of 5, which drops connections when many players connect
    // at once; the listening socket is noted here and its backlog raised once it is bound.
    http.set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's own defaults, so they are applied here by
        // hand.
        httplib::default_socket_options(sock);
        listenSocket = sock;
    });

    // Refused before any of the body is read: too long, of unknown length, or encoded (a packed
    // request body could unpack past the bound). The connection is closed, since the unread body
    // would follow.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        auto refuse = [&](int status, std::string message) {
            Send(req, res, RefusalReply(HttpError(status, NonFieldErrors, std::move(message))));
            // Set after Send, which fills in the status and body; the connection header is
            // separate from both.
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        };
        if (req.has_header("Transfer-Encoding")) return refuse(411, "Send the body with a Content-Length.");
        if (req.has_header("Content-Encoding") && req.get_header_value("Content-Encoding") != "identity")
            return refuse(415, "Send the body without a Content-Encoding.");
        // The number must fill the whole header: "12abc" stops at the letter and gives 400, as
        // does an empty value or one past 64 bits. A request without the header, such as a plain
        // GET, goes on.
        if (req.has_header("Content-Length")) {
            const auto text = req.get_header_value("Content-Length");
            std::uint64_t length = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
            if (ec != std::errc() || ptr != text.data() + text.size())
                return refuse(400, "Bad Content-Length.");
            if (length > options.maxBodyBytes)
                return refuse(413,
                              fmt::format("The body may not be longer than {} bytes.", options.maxBodyBytes));
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
    // One pattern per verb; the routes are looked up in our own table (exact paths first).
    http.Get("/.*", dispatch);
    http.Post("/.*", dispatch);
    http.Patch("/.*", dispatch);
    http.Delete("/.*", dispatch);
    // Registered although no route uses PUT, so that such a request gets our own 405 or 404 from
    // Handle.
    http.Put("/.*", dispatch);

    // cpp-httplib's own refusals (a malformed request line, an oversized header) get the same
    // body form as ours.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // The library calls this for error statuses, including our refusals. Those already
            // have a body, which must not be overwritten.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const char* message = res.status == 404   ? "Not found."
                                  : res.status == 413 ? "The body is too long."
                                  : res.status == 414 ? "The address is too long."
                                                      : "Bad request.";
            res.set_content(FieldErrors(NonFieldErrors, message).ToJson(), JsonType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The last resort for exceptions that escape Dispatch. It writes the body directly and does
    // not use Send, which may be what failed.
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        Engine::Log::Error(fmt::format("[Server] {} {}: unexpected failure", req.method, req.path));
        res.status = 500;
        res.set_content(FieldErrors(NonFieldErrors, "Internal server error.").ToJson(), JsonType);
    });
    if (options.logRequests) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // Logs the method, path and status only; headers and bodies hold tokens and passwords
            // and stay out of the log.
            Engine::Log::Info(fmt::format("[Server] {} {} -> {}", req.method, req.path, res.status));
        });
    }
}

// Callers need to catch only runtime_error: one thrown during set-up passes unchanged, and any
// other standard exception, such as bad_alloc, is turned into one with the same text.
BackendServer::BackendServer(ServerOptions options) {
    try {
        impl_ = std::make_unique<Impl>(std::move(options));
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

// Stops first, because destroying a thread that is still joinable would end the process, and the
// workers use Impl until they are done.
BackendServer::~BackendServer() {
    Stop();
}

// Binds, starts the listening thread and returns the port. Calling it again while running just
// returns the same port. If binding fails it throws before the thread exists, so Stop then has
// nothing to do.
int BackendServer::Start() {
    if (impl_->thread.joinable()) return impl_->port;
    auto& o = impl_->options;
    // Port 0 lets the system choose a free port, which the library returns; zero or less means
    // failure.
    if (o.port == 0) {
        impl_->port = impl_->http.bind_to_any_port(o.host);
        if (impl_->port <= 0) throw std::runtime_error("cannot listen on " + o.host);
    } else {
        if (!impl_->http.bind_to_port(o.host, o.port))
            throw std::runtime_error(fmt::format("cannot listen on {}:{}", o.host, o.port));
        impl_->port = o.port;
    }
    // Calling listen again on a socket that already listens changes its backlog. It comes after
    // the bind, which is what sets listenSocket.
    if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
    // The thread reaches the server through this object, which therefore has to stay in place
    // until Stop has joined it.
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    // The library's stop does nothing until its listening loop runs, so a stop right after this
    // start would leave the loop running and its join waiting for ever.
    for (int waited = 0; waited < 5000 && !impl_->http.is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Engine::Log::Info(fmt::format("[Server] listening on http://{}:{}/ with the database {}", o.host,
                                  impl_->port, impl_->db.Path()));
    return impl_->port;
}

// Ends the listening loop and waits for it. Calling it twice, or without a Start, does nothing,
// because the thread is then not joinable. It must not be called from a request handler: the loop
// waits for its workers, and the worker would wait for the loop.
void BackendServer::Stop() {
    if (!impl_ || !impl_->thread.joinable()) return;
    impl_->http.stop();
    impl_->thread.join();
}

// Returns 0 before the first Start, and after that the port that was bound.
int BackendServer::Port() const {
    return impl_->port;
}

// The options as in use, with the catalogue path filled in if it was searched for. A port of 0
// stays 0 here; Port gives the real one.
const ServerOptions& BackendServer::Options() const {
    return impl_->options;
}

}  // namespace Boltwick::Server
