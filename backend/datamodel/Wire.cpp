/*
 * Converts a colour to and from a JSON object of four float channels. The caller's member name
 * serves error and log text when writing, and also finds the member when reading.
 */
#include "backend/datamodel/Wire.h"

#include <fmt/format.h>

namespace Boltwick::Backend::DataModel {

namespace {

// An empty name gives "r" alone; "paint_color" gives "paint_color.r".
std::string ChannelName(std::string_view name, const char* channel) {
    return name.empty() ? std::string(channel) : fmt::format("{}.{}", name, channel);
}

}  // namespace

Engine::Json::Value ColorValue(const Engine::Color& color, std::string_view name) {
    Engine::Json::Value json = Engine::Json::Value::object();
    json["r"] = Engine::Json::FloatValue(color.r, ChannelName(name, "r"));
    json["g"] = Engine::Json::FloatValue(color.g, ChannelName(name, "g"));
    json["b"] = Engine::Json::FloatValue(color.b, ChannelName(name, "b"));
    json["a"] = Engine::Json::FloatValue(color.a, ChannelName(name, "a"));
    return json;
}

void ReadColor(const Engine::Json::Value& object, std::string_view name, Engine::Color& color) {
    if (!object.is_object()) Engine::Json::Detail::Mismatch("", "an object", object);
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_object()) Engine::Json::Detail::Mismatch(name, "an object", *it);
    try {
        // Channels go straight into color in this order, so a throw at "b" leaves r and g already
        // changed. FromValue fills a fresh record for that reason.
        Engine::Json::Read(*it, "r", color.r);
        Engine::Json::Read(*it, "g", color.g);
        Engine::Json::Read(*it, "b", color.b);
        Engine::Json::Read(*it, "a", color.a);
    } catch (const Engine::Json::Error& e) {
        throw e.Within(name);
    }
}

}  // namespace Boltwick::Backend::DataModel
