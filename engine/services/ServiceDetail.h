#pragma once
// The detail text of a recorded call: key=value pairs, texts quoted so a line stays one line.
// Internal to engine/services.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/Services.h"

namespace Engine::Services::Internal {

class DetailText {
public:
    DetailText& Text(std::string_view key, std::string_view value) {
        return Raw(key, ServiceLog::Quote(value));
    }
    DetailText& Int(std::string_view key, int64_t value) { return Raw(key, std::to_string(value)); }
    DetailText& Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
    // A value already in its final form (a word, a JSON text).
    DetailText& Raw(std::string_view key, std::string_view value) {
        if (!text_.empty()) text_ += ' ';
        text_.append(key).append("=").append(value);
        return *this;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace Engine::Services::Internal
