/*
 * Wraps a MessagePack payload in a header and takes it apart again. EncodeValue packs the value
 * and hands it to Frame; DecodeValue walks the same layout with a cursor, checking what remains
 * before each read, so no length from the file is used until it is known to fit. The payload then
 * goes through DepthLimitedBuilder, and refusals leave through Refuse as StorageError.
 */
#include "framework/storage/BinarySave.h"

#include <fmt/format.h>

namespace Framework::Data {
namespace {

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    // Lowest byte first: 0x0102 in 4 bytes is written 02 01 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Does no bounds check: the caller makes sure that bytes more bytes exist from at. The cast
// through unsigned char keeps a byte such as 0xF0 from sign-extending over the higher ones.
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

// The library's own tree builder, stopped at the first level past the limit.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Engine::Json::Value> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Engine::Json::Value>;
    // False makes the base report a parse error by returning false instead of throwing.
    explicit DepthLimitedBuilder(Engine::Json::Value& root) : Base(root, false) {}

    // These hide non-virtual base methods; they take effect because sax_parse is a template on the
    // builder's own type.
    bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool TooDeep() const { return tooDeep_; }

private:
    bool Enter() {
        // Level 256 still passes; level 257 returns false, which stops the parser.
        if (++depth_ <= BinarySave::kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::string BinarySave::EncodeValue(std::string_view typeName, const Engine::Json::Value& value) {
    const std::vector<std::uint8_t> payload = Engine::Json::Value::to_msgpack(value);
    return Frame(typeName, std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

std::string BinarySave::Frame(std::string_view typeName, std::string_view payload) {
    std::string out;
    // A 5-byte name and a 10-byte payload take 8 + 4 + 5 + 8 + 10 = 35 bytes.
    out.reserve(kMagic.size() + 4 + typeName.size() + 8 + payload.size());
    out.append(kMagic);
    PutLittleEndian(out, typeName.size(), 4);
    out.append(typeName);
    PutLittleEndian(out, payload.size(), 8);
    out.append(payload);
    return out;
}

Engine::Json::Value BinarySave::DecodeValue(std::string_view typeName, std::string_view bytes) {
    std::size_t at = 0;
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) Refuse("not a binary save");
    at += kMagic.size();
    if (bytes.size() - at < 4) Refuse("the header is cut short");
    const std::uint64_t nameLength = GetLittleEndian(bytes, at, 4);
    at += 4;
    // Compared with the bytes left rather than added to at, so a huge length cannot wrap round.
    if (nameLength > kMaxTypeName || nameLength > bytes.size() - at)
        Refuse("the type name is cut short or too long");
    const std::string_view storedName = bytes.substr(at, static_cast<std::size_t>(nameLength));
    at += static_cast<std::size_t>(nameLength);
    if (storedName != typeName) Refuse("it holds a record of another type");
    if (bytes.size() - at < 8) Refuse("the header is cut short");
    const std::uint64_t payloadLength = GetLittleEndian(bytes, at, 8);
    at += 8;
    // Equality refuses trailing bytes as well as a short payload.
    if (payloadLength != bytes.size() - at) Refuse("the payload length does not match the file");
    const std::string_view payload = bytes.substr(at);
    Engine::Json::Value value;
    DepthLimitedBuilder builder(value);
    bool decoded = false;
    try {
        decoded = Engine::Json::Value::sax_parse(payload.begin(), payload.end(), &builder,
                                                 Engine::Json::Value::input_format_t::msgpack, true);
    } catch (const nlohmann::json::exception& e) {
        // The library can still throw here, for instance on a declared array size beyond its
        // maximum.
        Refuse(fmt::format("the payload does not decode ({})", e.what()));
    }
    // Tested first because a depth stop also leaves decoded false.
    if (builder.TooDeep()) Refuse(fmt::format("the payload nests deeper than {} levels", BinarySave::kMaxDepth));
    if (!decoded) Refuse("the payload does not decode");
    return value;
}

}  // namespace Framework::Data
