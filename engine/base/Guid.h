#pragma once
// 128-bit identifiers. New ones are version 4 from the operating system's cryptographic source,
// because generated GUIDs serve as account passwords. Safe on workers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Guid {
    // The 16 bytes in text order: Bytes[0] is written first.
    std::array<std::uint8_t, 16> Bytes{};

    // A random version 4 GUID (variant 10xx) from getrandom(2). Throws std::system_error when the
    // operating system cannot give random bytes; it never falls back to a weaker source.
    static Guid NewGuid();

    // 36 lowercase characters, 8-4-4-4-12, e.g. "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
    std::string ToString() const;

    // Reads the 8-4-4-4-12 form in either case; anything else gives nullopt.
    static std::optional<Guid> Parse(std::string_view text);

    // The all-zero GUID.
    bool IsEmpty() const;

    bool operator==(const Guid&) const = default;
};

// Shorthand for Guid::NewGuid().ToString().
std::string NewGuidString();

}  // namespace Engine
