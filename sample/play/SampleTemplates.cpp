#include "sample/play/SampleTemplates.h"

#include "kit/curves/QvBezierCurve.h"
#include "kit/effects/HitText.h"
#include "kit/health/QvHealth.h"
#include "kit/physics/QvPhysicsBody.h"
#include "kit/movement/QvMovement.h"
#include "kit/selection/QvSelectableObject.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "sample/play/Projectile.h"
#include "sample/play/ScreenFollower.h"
#include "sample/play/Target.h"

namespace sample {
namespace {

using platform::GameObject;
using platform::MeshRenderer;

// A target is a tall capsule, big on a phone's screen so a thumb finds it.
constexpr float kTargetRadius = 0.7f;
constexpr float kTargetHeight = 2.1f;
constexpr float kBallRadius = 0.3f;
constexpr float kShellRadius = 0.2f;

void BuildTarget(GameObject& root) {
    root.SetTag(kTargetTag);
    auto& body = GameObject::Create("Body", root.GetTransform());
    body.GetTransform().SetLocalPosition({0.0f, kTargetHeight * 0.5f, 0.0f});
    auto& bodyRenderer =
        MeshRenderer::AddTo(body, platform::Primitives::Capsule(kTargetRadius, kTargetHeight), TargetMaterial());
    // The collider sits on the root, so a pick or a search finds the tagged object itself.
    auto& collider = root.AddComponent<platform::CapsuleCollider>();
    collider.SetRadius(kTargetRadius);
    collider.SetHeight(kTargetHeight);
    collider.SetCenter({0.0f, kTargetHeight * 0.5f, 0.0f});

    auto& aimPoint = GameObject::Create("Aim", root.GetTransform());
    aimPoint.GetTransform().SetLocalPosition({0.0f, kTargetHeight * 0.55f, 0.0f});
    auto& aim = root.AddComponent<Quorvel::Health::QvHittablePoint>();
    aim.hittablePoint = aimPoint;
    auto& health = root.AddComponent<Quorvel::Health::QvHealth>();

    auto& agent = root.AddComponent<platform::NavMeshAgent>();
    agent.radius = kTargetRadius;
    agent.height = kTargetHeight;
    auto& walker = root.AddComponent<Quorvel::Movement::QvNavigationAgentController>();
    walker.agent = agent;
    auto& destination = root.AddComponent<Quorvel::Movement::QvDestinationHolder>();

    // Selected, the body glows yellow and a ring lights up at its feet.
    auto& ring = GameObject::Create("Selection Ring", root.GetTransform());
    ring.GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    MeshRenderer::AddTo(ring, platform::Primitives::Cylinder(kTargetRadius * 1.5f, 0.05f, 24), HighlightMaterial());
    ring.SetActive(false);
    auto& material = root.AddComponent<Quorvel::Selection::QvSelectionMaterial>();
    material.render = bodyRenderer;
    material.selectionType = Quorvel::Selection::MaterialSelectionType::Color;
    material.colorSelectionProperties.baseColor = {1.0f, 0.85f, 0.25f, 1.0f};
    material.colorSelectionProperties.effectEmission = true;
    material.colorSelectionProperties.emissionColor = {0.6f, 0.45f, 0.0f, 1.0f};
    auto& objects = root.AddComponent<Quorvel::Selection::QvSelectionObjects>();
    objects.selectionObjects = {ring};
    auto& highlight = root.AddComponent<Quorvel::Selection::QvSelectableObject>();
    highlight.selectionMaterial = material;
    highlight.selectionObjects = objects;

    auto& target = root.AddComponent<Target>();
    target.health = health;
    target.aim = aim;
    target.walker = walker;
    target.destination = destination;
    target.highlight = highlight;
}

// A ball rests on a kinematic body until it is thrown: the curve moves it by hand, and only at the
// curve's end (or when it bounces off a target) does the physics body take over.
void BuildBall(GameObject& root) {
    MeshRenderer::AddTo(root, platform::Primitives::Sphere(kBallRadius, 16, 10), BallMaterial());
    auto& collider = root.AddComponent<platform::SphereCollider>();
    // Half again as large as the ball: a finger that holds it, and a throw that grazes, both count.
    collider.SetRadius(kBallRadius * 1.5f);
    collider.SetTrigger(true);
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    root.AddComponent<Quorvel::Physics::QvColliderHandler>().collider = collider;
    auto& curve = root.AddComponent<Quorvel::Curves::QvBezierCurve>();
    curve.physicsBody = body;
    root.AddComponent<Projectile>().damage = kBallDamage;
}

// A shell is a free-flying body from the moment it leaves the barrel; it falls through the floor
// when it misses, and its lifetime takes it away.
void BuildShell(GameObject& root) {
    MeshRenderer::AddTo(root, platform::Primitives::Sphere(kShellRadius, 10, 6), TurretMaterial());
    auto& collider = root.AddComponent<platform::SphereCollider>();
    collider.SetRadius(kShellRadius * 1.5f);
    collider.SetTrigger(true);
    root.AddComponent<platform::Rigidbody>();
    auto& projectile = root.AddComponent<Projectile>();
    projectile.damage = kShellDamage;
    projectile.lifetime = 2.5f;
}

void BuildHitText(GameObject& root) {
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({240.0f, 80.0f});
    // White reads on the red body and on the yellow of a selected one.
    auto& label = platform::Text::AddLabel(rect, "", 76);
    root.AddComponent<Quorvel::Effects::HitText>().text = label;
}

}  // namespace

void RegisterTemplates() {
    platform::TemplateRegistry& templates = platform::Engine::Current().Templates();
    if (templates.Has(kTargetTemplate)) return;
    templates.Register(kTargetTemplate, BuildTarget);
    templates.Register(kBallTemplate, BuildBall);
    templates.Register(kShellTemplate, BuildShell);
    templates.Register(kHitTextTemplate, BuildHitText);
}

GameObject* BuildHealthBar(Target& target, platform::Transform& parent) {
    // Built as one piece: the bar joins its health's changes when it is enabled, after it is wired.
    platform::Engine::Current().BeginBuild();
    auto& rect = platform::RectTransform::Create(target.GetGameObject().GetName() + " Health", &parent);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({140.0f, 20.0f});
    platform::UiImage::AddTo(rect, {}, {0.1f, 0.1f, 0.12f, 0.85f}).SetRaycastTarget(false);
    auto& fillRect = platform::RectTransform::Create("Fill", &rect.GetTransform());
    fillRect.Stretch();
    fillRect.SetSizeDelta({-4.0f, -4.0f});
    auto& fill = platform::UiImage::AddTo(fillRect, {}, {0.35f, 0.9f, 0.35f, 1.0f});
    fill.SetType(platform::UiImage::Type::Filled);
    fill.SetFillMethod(platform::UiImage::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    auto& bar = rect.GetGameObject().AddComponent<Quorvel::Health::QvHealthBar>();
    bar.health = target.health;
    bar.filler = fill;
    auto& follower = rect.GetGameObject().AddComponent<ScreenFollower>();
    follower.followed = target.GetGameObject();
    follower.offset = {0.0f, kTargetHeight + 0.45f, 0.0f};
    platform::Engine::Current().EndBuild();
    return &rect.GetGameObject();
}

platform::MaterialPtr GroundMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SampleGround", {0.62f, 0.74f, 0.5f, 1.0f});
    return m;
}
platform::MaterialPtr TargetMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SampleTarget", {0.86f, 0.28f, 0.26f, 1.0f});
    return m;
}
platform::MaterialPtr PlayerMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SamplePlayer", {0.25f, 0.5f, 0.92f, 1.0f});
    return m;
}
platform::MaterialPtr GateMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SampleGate", {0.45f, 0.4f, 0.38f, 1.0f});
    return m;
}
platform::MaterialPtr HighlightMaterial() {
    static const platform::MaterialPtr m = [] {
        auto material = platform::MakeMaterial("SampleHighlight", {1.0f, 0.9f, 0.35f, 1.0f});
        material->SetEmissionColor({1.0f, 0.8f, 0.2f, 1.0f});
        material->SetEmissionIntensity(0.6f);
        material->EnableKeyword("_EMISSION");
        return material;
    }();
    return m;
}

platform::MaterialPtr BallMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SampleBall", {0.97f, 0.97f, 0.95f, 1.0f});
    return m;
}
platform::MaterialPtr TurretMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("SampleTurret", {0.3f, 0.32f, 0.36f, 1.0f});
    return m;
}

}  // namespace sample
