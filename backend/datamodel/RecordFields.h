#pragma once
// Private to the record sources: each record lists its fields once, in declaration order, in a
// function template that is run with a Writer (to_json) or a Reader (from_json), so the names
// and the order of the written form and of the read form cannot drift apart.
#include <string>
#include <string_view>
#include <type_traits>

#include "backend/datamodel/Wire.h"

namespace Boltwick::Backend::DataModel::Detail {

struct Writer {
    Engine::Json::Value& json;
    template <class T>
    void operator()(std::string_view name, const T& value) const {
        if constexpr (std::is_same_v<T, Engine::Color>) {
            json[std::string(name)] = ColorValue(value, name);
        } else {
            Engine::Json::Write(json, name, value);
        }
    }
};

struct Reader {
    const Engine::Json::Value& json;
    template <class T>
    void operator()(std::string_view name, T& field) const {
        if constexpr (std::is_same_v<T, Engine::Color>) {
            ReadColor(json, name, field);
        } else {
            Engine::Json::Read(json, name, field);
        }
    }
};

}  // namespace Boltwick::Backend::DataModel::Detail

// Defines a record's to_json and from_json, declared in its header with BOLTWICK_WIRE_JSON_DECLARE,
// from its one field list.
#define BOLTWICK_WIRE_JSON(Type, Fields)                                           \
    void to_json(Engine::Json::Value& json, const Type& record) {                  \
        Fields(record, ::Boltwick::Backend::DataModel::Detail::Writer{json});      \
    }                                                                              \
    void from_json(const Engine::Json::Value& json, Type& record) {                \
        Fields(record, ::Boltwick::Backend::DataModel::Detail::Reader{json});      \
    }
