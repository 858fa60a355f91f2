/*
 * Stores one answer for each user and key in the replies table and finds it again while it is
 * fresh. Find applies the age limit itself, so a stale row is ignored even when Purge has not run
 * yet. It hands back the stored request fingerprint without comparing it; that is left to the
 * caller.
 */
#include "server/Replies.h"

#include <algorithm>
#include <cstring>

namespace Boltwick::Server::Replies {

// Plain ASCII ranges keep the result independent of the locale.
bool IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > 128) return false;
    return std::all_of(key.begin(), key.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '-' || ch == '_' || ch == '.' || ch == ':';
    });
}

// The limit is inclusive: a row made exactly KeepSeconds ago is still found, and Purge, which
// deletes only older ones, leaves it too.
std::optional<Stored> Find(Connection& c, std::int64_t user, std::string_view key, std::int64_t now) {
    auto st = c.Prepare(
        "SELECT request_hash, status, content_type, body FROM replies "
        "WHERE user_id = ?1 AND key = ?2 AND created_at >= ?3");
    st.Bind(1, user).Bind(2, key).Bind(3, now - KeepSeconds);
    if (!st.Step()) return std::nullopt;
    Stored reply;
    const auto hash = st.Blob(0);
    // The length check keeps the copy inside the digest.
    if (hash.size() == reply.request.size()) std::memcpy(reply.request.data(), hash.data(), hash.size());
    reply.status = static_cast<int>(st.Int(1));
    reply.contentType = st.Text(2);
    const auto body = st.Blob(3);
    reply.body.assign(body.begin(), body.end());
    return reply;
}

// An expired row still occupies its (user, key) until purged, so a plain insert would fail on it.
// The update replaces the whole answer and restarts its time.
void Save(Connection& c, std::int64_t user, std::string_view key, const Stored& reply, std::int64_t now) {
    auto st = c.Prepare(
        "INSERT INTO replies (user_id, key, request_hash, status, content_type, body, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
        "ON CONFLICT (user_id, key) DO UPDATE SET request_hash = excluded.request_hash, status = "
        "excluded.status, "
        "content_type = excluded.content_type, body = excluded.body, created_at = excluded.created_at");
    st.Bind(1, user)
        .Bind(2, key)
        .BindBlob(3, reply.request.data(), reply.request.size())
        .Bind(4, reply.status)
        .Bind(5, reply.contentType)
        .BindBlob(6, reply.body.data(), reply.body.size())
        .Bind(7, now)
        .Run();
}

void Purge(Connection& c, std::int64_t now) {
    auto st = c.Prepare("DELETE FROM replies WHERE created_at < ?1");
    st.Bind(1, now - KeepSeconds).Run();
}

}  // namespace Boltwick::Server::Replies
