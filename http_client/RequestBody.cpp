#include "http_client/RequestBody.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace Boltwick::Backend::HTTP {

RequestBody::RequestBody(std::string text) {
    if (!Engine::Utf8::IsValid(text)) {
        // The backend refuses JSON that is not UTF-8; the repaired text at least parses.
        Engine::Log::Warning("[HTTP] a request body is not valid UTF-8; bad bytes are sent as U+FFFD");
        text = Engine::Utf8::Encode(Engine::Utf8::Decode(text));
    }
    bytes_ = std::move(text);
}

}  // namespace Boltwick::Backend::HTTP
