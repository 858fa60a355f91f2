#pragma once
// Secrets of the server: random tokens from the operating system's secure source, SHA-256 for
// storing tokens and fingerprinting requests, and salted PBKDF2-HMAC-SHA256 password hashes.
// Every function is safe on any thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Boltwick::Server::Crypto {

// The fewest PBKDF2 iterations a password hash may use.
inline constexpr int MinPasswordIterations = 100'000;

using Digest = std::array<std::uint8_t, 32>;

// n bytes from getrandom(2). Throws std::system_error when the system cannot give them; there
// is no weaker fallback.
std::vector<std::uint8_t> RandomBytes(std::size_t n);

// A new account token: 256 random bits as 64 lowercase hexadecimal characters.
std::string NewToken();
// Whether text has the form NewToken makes.
bool IsTokenText(std::string_view text);

Digest Sha256(std::string_view data);

struct PasswordHash {
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
    int iterations = 0;
};

// A fresh 16-byte salt and the 32-byte PBKDF2-HMAC-SHA256 of the password, with at least
// MinPasswordIterations iterations (a lower count is raised to it). Throws std::runtime_error
// when OpenSSL fails.
PasswordHash HashPassword(std::string_view password, int iterations);
// Recomputes the hash with the stored salt and count and compares in constant time.
bool VerifyPassword(std::string_view password, const PasswordHash& stored);

}  // namespace Boltwick::Server::Crypto
