/*
 * Hands out integer ids for property names on first request and maps them back, through one
 * process-wide table that only grows.
 */
#include "platform/render/Shader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {
// An id is the index of its name in `names`, so both containers must grow together and no entry
// may be removed.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // index 0 is "no property"
};
PropertyTable& Table() {
    static PropertyTable table;
    return table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& table = Table();
    std::string key(name);
    if (auto it = table.ids.find(key); it != table.ids.end()) return it->second;
    // Taken before the push: with only the placeholder in `names`, the first new name gets 1 and
    // the next 2.
    const int id = static_cast<int>(table.names.size());
    table.names.push_back(key);
    table.ids.emplace(std::move(key), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    const PropertyTable& table = Table();
    if (id <= 0 || static_cast<std::size_t>(id) >= table.names.size()) return {};
    return table.names[static_cast<std::size_t>(id)];
}

namespace ShaderProperty {
// Each id is looked up on the first call, so its number depends on call order and must not be
// saved between runs.
int BaseMap() { static const int id = Shader::PropertyToID("_BaseMap"); return id; }
int BaseColor() { static const int id = Shader::PropertyToID("_BaseColor"); return id; }
int EmissionMap() { static const int id = Shader::PropertyToID("_EmissionMap"); return id; }
int EmissionColor() { static const int id = Shader::PropertyToID("_EmissionColor"); return id; }
int EmissionIntensity() { static const int id = Shader::PropertyToID("_EmissionIntensity"); return id; }
int EmissionEnabled() { static const int id = Shader::PropertyToID("_EmissionEnabled"); return id; }
}  // namespace ShaderProperty

}  // namespace platform
