#pragma once
// The binary form of a saved record: it reads back exactly what it wrote and nothing else.
//
// Layout, integers little-endian:
//   8 bytes   magic "HLCYSAV1"
//   u32       length of the record's type name, then the name (at most kMaxTypeName bytes)
//   u64       length of the payload, which must be exactly the rest of the file
//   payload   the record's JSON form (its own to_json, fields in declaration order) as MessagePack
//
// Reading checks the header and the type name before it decodes anything, decodes only plain
// data (numbers, texts, arrays, members) into a fresh T through T's from_json, and refuses the
// payload unless writing that record again gives the same bytes: members T does not have,
// members out of order or values of the wrong kind are all refused. No object of any other type
// is ever made from the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/Json.h"
#include "framework/storage/StorageError.h"

namespace Framework::Data {

class BinarySave {
public:
    static constexpr std::string_view kMagic = "HLCYSAV1";
    static constexpr std::uint32_t kMaxTypeName = 1024;
    // Arrays and members nested deeper than this are refused: decoding nests a call per level, so
    // a damaged file of a few hundred kilobytes of nesting would otherwise run out of stack.
    static constexpr int kMaxDepth = 256;

    // The record's name in the header (the compiler's stable name of the type).
    template <class T>
    static std::string TypeName() {
        return typeid(T).name();
    }

    template <class T>
    static std::string Encode(const T& record) {
        return EncodeValue(TypeName<T>(), Engine::Json::ToValue(record));
    }

    // Throws StorageError when the bytes are not a binary save of T.
    template <class T>
    static T Decode(std::string_view bytes) {
        Engine::Json::Value value = DecodeValue(TypeName<T>(), bytes);
        T record{};
        try {
            Engine::Json::FromValue(value, record, "");
        } catch (const Engine::Json::Error& e) {
            throw StorageError(std::string("binary save: ") + e.what());
        } catch (const nlohmann::json::exception& e) {
            throw StorageError(std::string("binary save: ") + e.what());
        }
        if (EncodeValue(TypeName<T>(), Engine::Json::ToValue(record)) != bytes)
            throw StorageError("binary save: the payload holds more or other than the fields of the record");
        return record;
    }

    // The layout around a JSON value; exposed for the tests of the layout itself.
    static std::string EncodeValue(std::string_view typeName, const Engine::Json::Value& value);
    // The header around payload bytes of any kind, for the same tests.
    static std::string Frame(std::string_view typeName, std::string_view payload);
    // Checks the header against typeName and decodes the payload; throws StorageError.
    static Engine::Json::Value DecodeValue(std::string_view typeName, std::string_view bytes);
};

}  // namespace Framework::Data
