#pragma once
// The save file's indented JSON text, appended straight to one buffer. Every function writes
// exactly the bytes Engine::Json::Dump would write for the same value (four-space indent, line
// feeds, members in order, floats in their shortest form, invalid UTF-8 as U+FFFD), without the
// library's per-character output calls. SaveFields.h builds a record's text from these without
// building its JSON tree. Safe on workers (each sink on one thread).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/JsonFwd.h"

namespace Framework::Data::SaveText {

// How far each level is indented.
inline constexpr unsigned kIndent = 4;

// Appends to a buffer that only grows: room is made in large steps and the buffer's size is left
// at its room, so a buffer kept for the next text is neither shrunk nor cleared again. The text
// is Text(), the start of the buffer.
class Sink {
public:
    explicit Sink(std::string& buffer)
        : buffer_(buffer), at_(buffer.data()), end_(buffer.data() + buffer.size()) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void Put(char c) {
        if (at_ == end_) Grow(1);
        *at_++ = c;
    }
    void Put(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        at_ += text.size();
    }
    // A line feed and the next line's indent.
    void NewLine(unsigned indent) {
        // Shallow lines (all but the deepest nesting) copy a fixed block, which compiles to a few stores.
        if (indent < kShallow) {
            std::memcpy(Room(kShallow), kLineFeedAndSpaces, kShallow);
        } else {
            char* at = Room(indent + 1);
            *at = '\n';
            std::memset(at + 1, ' ', indent);
        }
        at_ += indent + 1;
    }
    // At least `size` writable bytes; Advance() by what was written there.
    char* Room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) Grow(size);
        return at_;
    }
    void Advance(std::size_t size) { at_ += size; }

    std::string_view Text() const {
        return std::string_view(buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data()));
    }

private:
    static constexpr std::size_t kShallow = 32;
    static constexpr char kLineFeedAndSpaces[kShallow + 1] = "\n                               ";

    // Out of line: the common path stays a compare and a copy.
    void Grow(std::size_t size);

    std::string& buffer_;
    char* at_;
    char* end_;
};

// The value's text as it stands `indent` spaces deep (nested lines are indented from there).
void AppendValue(Sink& out, const Engine::Json::Value& value, unsigned indent = 0);

namespace Bytes {
// True when no byte of the word needs an escape or a UTF-8 check (a control, a quote, a
// backslash or a byte from 0x80 on), eight bytes at a time.
inline bool IsPlainWord(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    // Below 0x20 is exact once no byte has its high bit set, which the first term catches.
    const std::uint64_t suspect = (w & kHigh) | ((w - kOnes * 0x20) & ~w & kHigh) |
                                  hasZeroByte(w ^ (kOnes * '"')) | hasZeroByte(w ^ (kOnes * '\\'));
    return suspect == 0;
}
inline std::uint64_t Load8(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
}
inline std::uint32_t Load4(const char* at) {
    std::uint32_t w;
    std::memcpy(&w, at, 4);
    return w;
}
}  // namespace Bytes

void AppendStringSlow(Sink& out, std::string_view text);

// A text between quotes, escaped. A short plain text (member names, most values) is tested and
// copied with a few overlapping word moves; the rest goes out of line.
inline void AppendString(Sink& out, std::string_view text) {
    const std::size_t size = text.size();
    const char* from = text.data();
    if (size >= 8 && size <= 16) {
        const std::uint64_t head = Bytes::Load8(from), tail = Bytes::Load8(from + size - 8);
        if (Bytes::IsPlainWord(head) && Bytes::IsPlainWord(tail)) {
            char* at = out.Room(size + 2);
            at[0] = '"';
            std::memcpy(at + 1, &head, 8);
            std::memcpy(at + 1 + size - 8, &tail, 8);
            at[size + 1] = '"';
            out.Advance(size + 2);
            return;
        }
    } else if (size >= 4 && size < 8) {
        const std::uint32_t head = Bytes::Load4(from), tail = Bytes::Load4(from + size - 4);
        if (Bytes::IsPlainWord(head | std::uint64_t{tail} << 32)) {
            char* at = out.Room(size + 2);
            at[0] = '"';
            std::memcpy(at + 1, &head, 4);
            std::memcpy(at + 1 + size - 4, &tail, 4);
            at[size + 1] = '"';
            out.Advance(size + 2);
            return;
        }
    } else if (size > 0 && size < 4) {
        // First, middle and last byte (the same ones when short), in a word padded with letters.
        const char first = from[0], middle = from[size / 2], last = from[size - 1];
        const std::uint64_t word = 0x4141414141000000u | std::uint64_t{static_cast<unsigned char>(first)} |
                                   std::uint64_t{static_cast<unsigned char>(middle)} << 8 |
                                   std::uint64_t{static_cast<unsigned char>(last)} << 16;
        if (Bytes::IsPlainWord(word)) {
            char* at = out.Room(size + 2);
            at[0] = '"';
            at[1] = first;
            at[1 + size / 2] = middle;
            at[size] = last;
            at[size + 1] = '"';
            out.Advance(size + 2);
            return;
        }
    }
    AppendStringSlow(out, text);
}
void AppendInteger(Sink& out, std::int64_t value);
void AppendUnsigned(Sink& out, std::uint64_t value);
// A float field as Engine::Json::FloatValue writes it (a non-finite one is logged under `name`
// and written as 0.0); a double field as DoubleValue does.
void AppendFloat(Sink& out, float value, std::string_view name);
void AppendDouble(Sink& out, double value, std::string_view name);

}  // namespace Framework::Data::SaveText
