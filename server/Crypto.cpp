/*
 * Fills buffers from the kernel's random source and builds tokens and password salts from them,
 * with OpenSSL doing the hashing. A password is hashed with a new salt, and salt, hash and
 * iteration count travel together in one record, because checking a password means repeating the
 * same derivation. Nothing here keeps state between calls.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace Boltwick::Server::Crypto {

namespace {

constexpr std::size_t TokenBytes = 32;
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;

std::vector<std::uint8_t> Pbkdf2(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 int iterations) {
    std::vector<std::uint8_t> out(HashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

}  // namespace

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    std::vector<std::uint8_t> out(n);
    std::size_t done = 0;
    // getrandom may deliver fewer bytes than asked for, so each pass continues at the first
    // unfilled byte; a signal that interrupts the call only causes another try.
    while (done < n) {
        const ssize_t got = ::getrandom(out.data() + done, n - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        done += static_cast<std::size_t>(got);
    }
    return out;
}

std::string NewToken() {
    static const char hex[] = "0123456789abcdef";
    const auto bytes = RandomBytes(TokenBytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    // High half first, so the byte 0xA7 becomes "a7" and 32 bytes become 64 characters.
    for (const auto b : bytes) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

bool IsTokenText(std::string_view text) {
    return text.size() == TokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Digest Sha256(std::string_view data) {
    Digest digest{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    return digest;
}

PasswordHash HashPassword(std::string_view password, int iterations) {
    PasswordHash result;
    // The raised count is what goes into the record, so VerifyPassword later repeats exactly the
    // work done here.
    result.iterations = std::max(iterations, MinPasswordIterations);
    result.salt = RandomBytes(SaltBytes);
    result.hash = Pbkdf2(password, result.salt, result.iterations);
    return result;
}

bool VerifyPassword(std::string_view password, const PasswordHash& stored) {
    // The length check must come before the comparison, which reads HashBytes bytes from both
    // buffers whatever their sizes.
    if (stored.iterations < 1 || stored.hash.size() != HashBytes || stored.salt.empty()) return false;
    const auto computed = Pbkdf2(password, stored.salt, stored.iterations);
    return CRYPTO_memcmp(computed.data(), stored.hash.data(), HashBytes) == 0;
}

}  // namespace Boltwick::Server::Crypto
