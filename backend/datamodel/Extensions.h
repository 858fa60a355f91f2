#pragma once
// Small helpers of the backend layer: null-or-empty tests of texts, the backend's spelling of
// booleans in query parameters, milliseconds as a time span, and in-place array update.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"

namespace Boltwick::Backend {

struct Extensions {
    // A text that may be missing (a null pointer or an empty optional) counts as empty.
    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    static bool IsNotNullOrEmpty(const std::string& text) { return !IsNullOrEmpty(text); }
    static bool IsNotNullOrEmpty(std::string_view text) { return !IsNullOrEmpty(text); }
    static bool IsNotNullOrEmpty(const char* text) { return !IsNullOrEmpty(text); }
    static bool IsNotNullOrEmpty(const std::optional<std::string>& text) { return !IsNullOrEmpty(text); }

    // "True" or "False", capitalised: how the backend's query parameters spell a boolean.
    static std::string ToPythonBoolKeyword(bool value) { return value ? "True" : "False"; }

    // The span of that many milliseconds; beyond the span's range it saturates.
    static Engine::TimeSpan ToTimeSpanFromMsec(std::int64_t milliseconds);

    // Replaces the first element for which predicate(element) is true by updater(element) and
    // stops; later elements are not tested. Nothing changes when none matches.
    template <class T, class Predicate, class Updater>
    static void Update(std::vector<T>& array, Predicate&& predicate, Updater&& updater) {
        for (auto& element : array) {
            if (predicate(static_cast<const T&>(element))) {
                element = updater(static_cast<const T&>(element));
                return;
            }
        }
    }
};

}  // namespace Boltwick::Backend
