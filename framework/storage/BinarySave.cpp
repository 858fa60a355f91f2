#include "framework/storage/BinarySave.h"

#include <fmt/format.h>

namespace Framework::Data {
namespace {

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

[[noreturn]] void Refuse(std::string_view why) {
    throw StorageError(fmt::format("binary save: {}", why));
}

}  // namespace

std::string BinarySave::EncodeValue(std::string_view typeName, const Engine::Json::Value& value) {
    std::vector<std::uint8_t> payload = Engine::Json::Value::to_msgpack(value);
    std::string out;
    out.reserve(kMagic.size() + 4 + typeName.size() + 8 + payload.size());
    out.append(kMagic);
    PutLittleEndian(out, typeName.size(), 4);
    out.append(typeName);
    PutLittleEndian(out, payload.size(), 8);
    out.append(payload.begin(), payload.end());
    return out;
}

Engine::Json::Value BinarySave::DecodeValue(std::string_view typeName, std::string_view bytes) {
    std::size_t at = 0;
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) Refuse("not a binary save");
    at += kMagic.size();
    if (bytes.size() - at < 4) Refuse("the header is cut short");
    const std::uint64_t nameLength = GetLittleEndian(bytes, at, 4);
    at += 4;
    if (nameLength > kMaxTypeName || nameLength > bytes.size() - at)
        Refuse("the type name is cut short or too long");
    const std::string_view storedName = bytes.substr(at, static_cast<std::size_t>(nameLength));
    at += static_cast<std::size_t>(nameLength);
    if (storedName != typeName) Refuse("it holds a record of another type");
    if (bytes.size() - at < 8) Refuse("the header is cut short");
    const std::uint64_t payloadLength = GetLittleEndian(bytes, at, 8);
    at += 8;
    if (payloadLength != bytes.size() - at) Refuse("the payload length does not match the file");
    const std::string_view payload = bytes.substr(at);
    auto value = Engine::Json::Value::from_msgpack(payload.begin(), payload.end(), true, false);
    if (value.is_discarded()) Refuse("the payload does not decode");
    return value;
}

}  // namespace Framework::Data
