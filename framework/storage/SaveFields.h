#pragma once
// Save records that list their fields once. A record declares, as a static member:
//
//     template <class Self, class Field>
//     static void SaveFields(Self& self, Field&& field) {
//         field("Money", self.Money);
//         field("Cars", self.Cars);
//     }
//
// with every field in declaration order, each name once, and defines its to_json / from_json
// from that list with SaveFieldsToJson / SaveFieldsFromJson, so the written and the read form
// cannot drift apart. Storage::Save then writes such a record's text straight from its fields
// (SaveText.h), without building its JSON tree: the same bytes at a fraction of the cost, which
// matters for saves holding thousands of records. Fields of other types (records with their own
// to_json, engine value types, JSON values) go through their JSON value as before.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Json.h"
#include "framework/storage/SaveText.h"

namespace Framework::Data {

namespace Detail {
// Stands for any field visitor in the check below.
struct AnyField {
    template <class T>
    void operator()(std::string_view, const T&) const {}
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace Detail

template <class T>
concept ListsSaveFields = requires(const T& record) {
    T::SaveFields(record, Detail::AnyField{});
};

// to_json of a record that lists its fields: members in list order, as Engine::Json::Write.
template <ListsSaveFields T>
void SaveFieldsToJson(Engine::Json::Value& json, const T& record) {
    T::SaveFields(record, [&json](std::string_view name, const auto& value) {
        Engine::Json::Write(json, name, value);
    });
}

// from_json of such a record, as Engine::Json::Read: missing members keep the field's value.
template <ListsSaveFields T>
void SaveFieldsFromJson(const Engine::Json::Value& json, T& record) {
    T::SaveFields(record,
                  [&json](std::string_view name, auto& field) { Engine::Json::Read(json, name, field); });
}

namespace SaveText {

template <class T>
void AppendField(Sink& out, const T& value, std::string_view name, unsigned indent);

// Writes a record's members one by one as its list names them.
class MemberWriter {
public:
    MemberWriter(Sink& out, unsigned indent) : out_(out), indent_(indent) {}
    template <class T>
    void operator()(std::string_view name, const T& value) {
        out_.Put(first_ ? '{' : ',');
        first_ = false;
        out_.NewLine(indent_ + kIndent);
        AppendString(out_, name);
        out_.Put(": ");
        AppendField(out_, value, name, indent_ + kIndent);
    }
    void Close() {
        if (first_) {
            out_.Put("{}");
            return;
        }
        out_.NewLine(indent_);
        out_.Put('}');
    }

private:
    Sink& out_;
    unsigned indent_;
    bool first_ = true;
};

// A field's text, in the order of the cases of Engine::Json::ToValue, so each kind of value is
// written as its JSON value would be.
template <class T>
void AppendField(Sink& out, const T& value, std::string_view name, unsigned indent) {
    if constexpr (std::is_same_v<T, Engine::Json::Value>) {
        AppendValue(out, value, indent);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.Put(value ? std::string_view("true") : "false");
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value, name);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value, name);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        AppendUnsigned(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        AppendField(out, static_cast<std::underlying_type_t<T>>(value), name, indent);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendString(out, std::string_view(value));
    } else if constexpr (Detail::IsVector<T>::value) {
        if (value.empty()) {
            out.Put("[]");
            return;
        }
        char open = '[';
        for (const auto& element : value) {
            out.Put(open);
            open = ',';
            out.NewLine(indent + kIndent);
            AppendField<typename T::value_type>(out, element, name, indent + kIndent);
        }
        out.NewLine(indent);
        out.Put(']');
    } else if constexpr (ListsSaveFields<T>) {
        MemberWriter members(out, indent);
        T::SaveFields(value, members);
        members.Close();
    } else {
        AppendValue(out, Engine::Json::ToValue(value, name), indent);
    }
}

// The whole text of a save holding `record`, in `buffer` (kept by the caller for the next save).
template <class T>
std::string_view Write(std::string& buffer, const T& record) {
    Sink sink(buffer);
    AppendField(sink, record, "", 0);
    return sink.Text();
}

}  // namespace SaveText

}  // namespace Framework::Data
