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

// A text between quotes, escaped.
void AppendString(Sink& out, std::string_view text);
void AppendInteger(Sink& out, std::int64_t value);
void AppendUnsigned(Sink& out, std::uint64_t value);
// A float field as Engine::Json::FloatValue writes it (a non-finite one is logged under `name`
// and written as 0.0); a double field as DoubleValue does.
void AppendFloat(Sink& out, float value, std::string_view name);
void AppendDouble(Sink& out, double value, std::string_view name);

}  // namespace Framework::Data::SaveText
