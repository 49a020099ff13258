/*
 * Keeps named builders in a list and turns a name into a live object. Lookup is a linear search by
 * exact name. Instantiation creates a fresh root on the current engine, lets the builder fill it,
 * then applies parent and world pose, all between BeginBuild and EndBuild.
 */
#include "platform/core/Templates.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {

void TemplateRegistry::Register(std::string name, TemplateBuilder builder) {
    for (auto& [n, b] : m_builders)
        if (n == name) {
            // Replacing in place keeps names unique and leaves the entry at its first position in
            // Names().
            b = std::move(builder);
            return;
        }
    m_builders.emplace_back(std::move(name), std::move(builder));
}

bool TemplateRegistry::Has(std::string_view name) const { return Find(name) != nullptr; }

const TemplateBuilder* TemplateRegistry::Find(std::string_view name) const {
    for (const auto& [n, b] : m_builders)
        if (n == name) return &b;
    return nullptr;
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(m_builders.size());
    for (const auto& entry : m_builders) names.push_back(entry.first);
    return names;
}

GameObject* Instantiate(std::string_view templateName, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Engine& engine = Engine::Current();
    const TemplateBuilder* builder = engine.Templates().Find(templateName);
    if (!builder) {
        Log::Error(templateName.empty() ? std::string("Instantiate: no template set")
                                        : fmt::format("Instantiate: unknown template '{}'", templateName));
        return nullptr;
    }
    // Find points into the registry's vector, which a Register call can reallocate or overwrite
    // mid-run, so the copy is what runs.
    const TemplateBuilder build = *builder;  // the builder may register templates itself
    engine.BeginBuild();
    GameObject& root = engine.CreateObject(std::string(templateName), nullptr);
    try {
        build(root);
    } catch (const std::exception& e) {
        // The exception stops here so that EndBuild still matches BeginBuild; the caller receives
        // the partly built root.
        Log::Error("Instantiate: template '{}' failed: {}", templateName, e.what());
    }
    // Parent first: the world setters below convert the pose into that parent's space.
    if (parent) root.GetTransform().SetParent(parent, false);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    engine.EndBuild();
    return &root;
}

GameObject* Instantiate(const Template& what, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    return Instantiate(std::string_view(what.name), position, rotation, parent);
}

}  // namespace platform
