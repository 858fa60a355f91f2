/*
 * Makes, writes and reads 16-byte identifiers, with the random bytes coming from the kernel.
 * NewGuid fills the bytes first and then overwrites the version and variant bits, so that order
 * matters. ToString and Parse walk the bytes in the same order, so a written text reads back to an
 * equal value.
 */
#include "engine/base/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

void FillRandom(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // Blocks only until the kernel pool is first initialised, which is what a password needs.
        const ssize_t n = ::getrandom(out + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        // A call may return fewer bytes than asked for, so the loop carries on from where it
        // stopped.
        done += static_cast<std::size_t>(n);
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDashPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Guid Guid::NewGuid() {
    Guid g;
    FillRandom(g.Bytes.data(), g.Bytes.size());
    // The top four bits become 4 and the low four stay random: 0xAB turns into 0x4B.
    g.Bytes[6] = static_cast<std::uint8_t>((g.Bytes[6] & 0x0F) | 0x40);
    g.Bytes[8] = static_cast<std::uint8_t>((g.Bytes[8] & 0x3F) | 0x80);
    return g;
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[Bytes[i] >> 4]);
        out.push_back(digits[Bytes[i] & 0x0F]);
    }
    return out;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Guid g;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (IsDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int hi = HexValue(text[i]);
        // The hex groups have even lengths, so a pair never straddles a dash and i is at most 34
        // here, which keeps i + 1 inside the text.
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        g.Bytes[byte++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return g;
}

bool Guid::IsEmpty() const {
    for (std::uint8_t b : Bytes)
        if (b != 0) return false;
    return true;
}

std::string NewGuidString() {
    return Guid::NewGuid().ToString();
}

}  // namespace Engine
