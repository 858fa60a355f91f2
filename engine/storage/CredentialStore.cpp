/*
 * Passes each call to the credentials store in the live context's storage state, after a
 * main-thread check that names the calling method; loading, locking and writing happen inside
 * KeyValueFile.
 */
#include "engine/storage/CredentialStore.h"

#include "engine/base/Assert.h"
#include "engine/storage/StorageState.h"

namespace Engine {
namespace {

Detail::KeyValueFile<Detail::CredentialCodec>& Store([[maybe_unused]] const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    return Detail::Storage().credentials;
}

}  // namespace

std::optional<std::string> CredentialStore::Get(const std::string& name) {
    return Store("CredentialStore::Get").Get(name);
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
    return Store("CredentialStore::Set").Set(name, value);
}

bool CredentialStore::Clear(const std::string& name) {
    return Store("CredentialStore::Clear").Erase(name);
}

// Unlike Preferences::Reset, nothing is flushed first, because a change here is written within its
// own call.
void CredentialStore::Reset() {
    Store("CredentialStore::Reset").Forget();
}

void CredentialStore::SetFileSystem(IFileSystem* fs) {
    Store("CredentialStore::SetFileSystem").SetFileSystem(fs);
}

}  // namespace Engine
