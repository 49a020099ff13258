#pragma once
// Templates: named object builders registered by content, instantiated during play.
//
//   engine.Templates().Register("Soldier", [](GameObject& root) { root.AddComponent<Agent>(); ... });
//   GameObject* unit = Instantiate(towerData.agentPrefab, position, rotation);
//
// The builder gets a fresh root object named after the template; Awake/OnEnable of everything it
// builds come after it returns (and after the position, rotation and parent are applied).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

/// A reference to a registered template, as a component field or definition holds one.
struct Template {
    std::string name;
    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const Template&, const Template&) = default;
};

class TemplateRegistry {
public:
    void Register(std::string name, TemplateBuilder builder);
    bool Has(std::string_view name) const;
    const TemplateBuilder* Find(std::string_view name) const;
    /// Every registered name, in the order of first registration.
    std::vector<std::string> Names() const;

private:
    std::vector<std::pair<std::string, TemplateBuilder>> m_builders;
};

/// Builds the template at the pose (world pose; with a parent, the object becomes its child keeping
/// that world pose). An unset or unknown template is logged and gives nullptr.
GameObject* Instantiate(const Template& what, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

}  // namespace platform
