#include "engine/render/Shader.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

struct PropertyTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyTable& P() {
    static auto* p = new PropertyTable();
    return *p;
}

std::map<std::string, CpuShader>& Shaders() {
    static auto* s = new std::map<std::string, CpuShader>();
    return *s;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    p.names.push_back(name);
    int id = static_cast<int>(p.names.size());
    p.ids.emplace(name, id);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    if (id < 1 || id > static_cast<int>(p.names.size())) return {};
    return p.names[static_cast<size_t>(id - 1)];
}

void Shader::RegisterCpuShader(const std::string& shaderName, CpuShader shader) {
    if (shader)
        Shaders()[shaderName] = std::move(shader);
    else
        Shaders().erase(shaderName);
}

const CpuShader* Shader::FindCpuShader(const std::string& shaderName) {
    auto it = Shaders().find(shaderName);
    return it == Shaders().end() ? nullptr : &it->second;
}

}  // namespace Engine
