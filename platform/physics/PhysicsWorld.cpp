#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefetch.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/SpatialGrid.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Bullet collision groups. Colliders without a body are solid for bodies and rays; colliders that
// move with a body, and triggers, are only there for rays (the body's compound shape collides in
// their place); bodies collide with solids and each other but rays go to their colliders instead.
constexpr int kSolidGroup = 1 << 0;
constexpr int kRayOnlyGroup = 1 << 1;
constexpr int kBodyGroup = 1 << 2;
constexpr int kRayGroup = 1 << 3;
constexpr int kSolidMask = kBodyGroup | kRayGroup;
constexpr int kRayOnlyMask = kRayGroup;
constexpr int kBodyMask = kSolidGroup | kBodyGroup;
constexpr int kRayQueryMask = kSolidGroup | kRayOnlyGroup;

// Bullet shapes below this size misbehave (negative inner extents once the margin is taken off).
constexpr float kMinShapeSize = 1e-4f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.center == b.center && a.axes == b.axes && a.halfExtents == b.halfExtents &&
           a.radius == b.radius && a.segmentA == b.segmentA && a.segmentB == b.segmentB;
}

// Shortest rotation taking +y onto the unit vector `to`.
glm::quat RotationFromUp(const glm::vec3& to) {
    if (to.y < -0.99999f) return glm::quat(0.0f, 1.0f, 0.0f, 0.0f);  // half a turn about x
    glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), to);
    return glm::normalize(glm::quat(1.0f + to.y, axis.x, axis.y, axis.z));
}

// Pose of a world shape for Bullet: boxes keep their axes, capsules stand along their segment
// (Bullet's capsule is along local y), spheres need none.
btTransform ShapePose(const WorldShape& shape) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(shape.center));
    if (shape.kind == ShapeKind::Box) {
        t.setRotation(ToBt(glm::quat_cast(shape.axes)));
    } else if (shape.kind == ShapeKind::Capsule) {
        glm::vec3 axis = shape.segmentB - shape.segmentA;
        float len = glm::length(axis);
        if (len > 1e-6f) t.setRotation(ToBt(RotationFromUp(axis / len)));
    }
    return t;
}

// What Bullet's shape must look like for this world shape (kind and dimensions).
glm::vec4 ShapeDims(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere: return {0.0f, shape.radius, 0.0f, 0.0f};
        case ShapeKind::Box: return {1.0f, shape.halfExtents};
        case ShapeKind::Capsule: return {2.0f, shape.radius, glm::length(shape.segmentB - shape.segmentA), 0.0f};
    }
    return {};
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, kMinShapeSize));
        case ShapeKind::Box: {
            glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(kMinShapeSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(box->getMargin(), std::min(half.x, std::min(half.y, half.z))));
            return box;
        }
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(std::max(shape.radius, kMinShapeSize),
                                                    glm::length(shape.segmentB - shape.segmentA));
    }
    return nullptr;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

bool Usable(const Collider& c) { return c.IsAlive() && c.GetGameObject().IsAlive(); }

}  // namespace

struct PhysicsWorld::Impl {
    // The shape itself lives in QueryData. What a pose refresh reads and writes comes first, so a
    // moved collider costs one line of its proxy.
    struct Proxy {
        Collider* collider = nullptr;  // nullptr: free slot
        bool finite = true;
        bool placed = false;  // in the grid
        bool warnedNotFinite = false;
        bool bulletStale = false;
        bool inBullet = false;
        std::uint32_t body = kNone;
        // Bullet's copy, created on first need and refreshed when a ray cast or step needs it.
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> btObject;
        glm::vec4 btDims{-1.0f};
        int btGroup = 0;
    };
    struct Body {
        Rigidbody* component = nullptr;  // nullptr: free slot
        std::unique_ptr<btRigidBody> rb;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> childShapes;
        std::vector<std::uint32_t> colliders;
        bool shapeDirty = true;
        bool inBullet = false;
        // Pose written to the transform after the last step, to tell teleports from our own writes.
        glm::vec3 writtenPosition{0.0f};
        glm::quat writtenRotation{1, 0, 0, 0};
        btTransform stepStart = btTransform::getIdentity();
        float sweepRadius = 0.0f;  // > 0: continuous collision detection on
    };

    Impl(PhysicsWorld& self, const PhysicsSettings& s)
        : owner(&self),
          settings(s),
          grid(s.overlapCellSize) {}

    // Bullet's world, made when the first collider or body enters it: its pools (thousands of
    // contact manifolds and collision algorithms, a few megabytes touched at once) were most of a
    // headless launch's physics, and the home screen never puts anything into Bullet.
    struct Bullet {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher{&configuration};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    };
    btDiscreteDynamicsWorld& World() {
        if (!bullet) {
            bullet = std::make_unique<Bullet>();
            bullet->world.setGravity(ToBt(settings.gravity));
            // Only what moved gets new bounds (see SyncBullet); updating every static collider each
            // step is what makes Bullet's own queries grow with the unit count.
            bullet->world.setForceUpdateAllAabbs(false);
        }
        return bullet->world;
    }

    // What an overlap query reads for each candidate, kept apart from Proxy so the query loop stays
    // within a few dense arrays instead of chasing collider and object pointers.
    struct QueryData {
        Handle handle;  // the collider's, to see a destroy at once without touching the collider
        std::uint32_t layerBit = 0;  // read from the object at each pose refresh
        bool trigger = false;
        WorldShape shape;  // a sphere's test data shares the first cache line with the above
    };

    // What EnsurePoses reads to tell an unmoved collider, by proxy id: one dense array and the
    // transform's stamp instead of the collider, its object and its transform. `transform` is null
    // until the proxy is first placed, and for free slots; `collider` is null for free slots only.
    struct PoseWatch {
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        const Collider* collider = nullptr;
    };

    static bool Alive(Handle handle) {
        ObjectTable* table = ObjectTable::Current();
        return table && table->Resolve(handle);
    }

    PhysicsWorld* owner;
    PhysicsSettings settings;
    SpatialGrid grid;
    std::vector<Proxy> proxies;
    std::vector<QueryData> queryData;  // by proxy id
    std::vector<PoseWatch> poseWatch;  // by proxy id
    std::vector<LocalShape> localShapes;  // by proxy id: the colliders' own, as last read
    std::vector<std::uint32_t> freeProxies;
    std::size_t colliderCount = 0;
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t bodyCount = 0;
    std::vector<std::uint32_t> triggers;
    std::vector<std::uint64_t> touching;  // sorted trigger pairs touching after the last step
    std::vector<std::uint32_t> bulletStale;
    bool posesStale = true;

    std::unique_ptr<Bullet> bullet;  // see World()

    // ---- poses ----

    void MarkBulletStale(std::uint32_t id) {
        Proxy& p = proxies[id];
        if (p.bulletStale) return;
        p.bulletStale = true;
        bulletStale.push_back(id);
    }

    // `onlyIfMoved`: the collider itself is as it was at the last refresh (its trigger flag and its
    // local shape are as kept), so only its transform and layer are read, and its shape is placed
    // again only when the transform's change stamp moved on (a new layer moves it on too).
    void RefreshProxy(std::uint32_t id, bool onlyIfMoved = false) {
        Proxy& p = proxies[id];
        QueryData& q = queryData[id];
        if (!Alive(q.handle)) {
            // Destroyed this frame: gone for queries at once (see Passes) and for contacts from here
            // on; the slot itself goes when the engine disables the collider at the end of the frame.
            RemoveFromBullet(p);
            return;
        }
        const Transform* watched = poseWatch[id].transform;
        const bool whole = !onlyIfMoved || !watched;
        if (whole) {
            q.trigger = p.collider->IsTrigger();
            localShapes[id] = p.collider->GetLocalShape();
        }
        const Transform& transform = whole ? p.collider->GetGameObject().GetTransform() : *watched;
        std::uint32_t layerBit = LayerMask::Bit(transform.GetGameObject().GetLayer());
        const std::uint64_t stamp = transform.ChangeStamp();
        if (onlyIfMoved && p.placed && stamp == poseWatch[id].stamp && layerBit == q.layerBit) return;
        poseWatch[id] = {&transform, stamp, p.collider};  // the stamp `shape` below is computed at
        WorldShape shape = localShapes[id].Place(transform);
        if (p.placed && SameShape(shape, q.shape) && layerBit == q.layerBit) return;
        q.layerBit = layerBit;
        q.shape = shape;
        p.finite = shape.IsFinite();
        if (!p.finite && !p.warnedNotFinite) {
            p.warnedNotFinite = true;
            Log::Warning("Physics: {} has a position, rotation or scale that is not a finite number; it is left "
                         "out of physics until it has one",
                         p.collider->Describe());
        }
        grid.Update(id, p.finite ? shape.Bounds() : Aabb{glm::vec3(NAN), glm::vec3(NAN)}, layerBit);
        p.placed = true;
        MarkBulletStale(id);
    }

    // `forBullet`: a Bullet step follows, so colliders destroyed this frame must leave Bullet even
    // if they did not move. Overlap queries and ray casts skip the destroyed ones themselves, and
    // reading every collider's object table slot was most of the refresh's cost in a big battle.
    void EnsurePoses(bool forBullet = false) {
        if (!posesStale) return;
        posesStale = false;
        const ObjectTable* table = ObjectTable::Current();
        const bool checkAlive = forBullet || !table;
        for (std::uint32_t id = 0; id < poseWatch.size(); ++id) {
            if (id + kPrefetchAhead < poseWatch.size()) PrefetchStamp(poseWatch[id + kPrefetchAhead].transform);
            const PoseWatch& watch = poseWatch[id];
            if (!watch.collider) continue;  // free slot
            if (watch.transform && watch.stamp == watch.transform->ChangeStamp() &&
                (!checkAlive || (table && table->Resolve(queryData[id].handle))))
                continue;
            RefreshProxy(id, true);
        }
        grid.RebuildIfWorthwhile();
    }

    // ChangeStamp reads the transform's parent and stamp, its first 24 bytes, which may lie across
    // two cache lines.
    static void PrefetchStamp(const Transform* transform) {
        if (!transform) return;
        const char* first = reinterpret_cast<const char*>(transform);
        Prefetch(first);
        Prefetch(first + 23);
    }

    // ---- Bullet copies of colliders ----

    int GroupOf(const Proxy& p) const {
        return (p.body != kNone || p.collider->IsTrigger()) ? kRayOnlyGroup : kSolidGroup;
    }

    void RemoveFromBullet(Proxy& p) {
        if (p.inBullet) World().removeCollisionObject(p.btObject.get());
        p.inBullet = false;
    }

    void SyncProxyToBullet(std::uint32_t id) {
        Proxy& p = proxies[id];
        p.bulletStale = false;
        if (!p.collider) return;
        if (!p.finite || !Usable(*p.collider)) {
            RemoveFromBullet(p);
            return;
        }
        int group = GroupOf(p);
        glm::vec4 dims = ShapeDims(queryData[id].shape);
        if (!p.btObject) {
            p.btObject = std::make_unique<btCollisionObject>();
            p.btObject->setUserIndex(static_cast<int>(id));
        }
        if (!p.inBullet || dims != p.btDims || group != p.btGroup) {
            // Shape or role changed: take it out so no cached pair outlives its old shape.
            RemoveFromBullet(p);
            p.btShape = MakeShape(queryData[id].shape);
            p.btObject->setCollisionShape(p.btShape.get());
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (group == kRayOnlyGroup) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            p.btObject->setCollisionFlags(flags);
            p.btObject->setWorldTransform(ShapePose(queryData[id].shape));
            p.btObject->forceActivationState(ISLAND_SLEEPING);
            World().addCollisionObject(p.btObject.get(), group, group == kSolidGroup ? kSolidMask : kRayOnlyMask);
            p.btDims = dims;
            p.btGroup = group;
            p.inBullet = true;
            return;
        }
        p.btObject->setWorldTransform(ShapePose(queryData[id].shape));
        World().updateSingleAabb(p.btObject.get());
    }

    void SyncBullet() {
        for (std::uint32_t id : bulletStale) SyncProxyToBullet(id);
        bulletStale.clear();
    }

    // ---- bodies ----

    std::uint32_t FindBodyFor(const Collider& c) const {
        for (const Transform* t = &c.GetGameObject().GetTransform(); t; t = t->GetParent())
            for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
                if (rb->m_world == owner && rb->IsAlive()) return rb->m_slot;
        return kNone;
    }

    void Attach(std::uint32_t id, std::uint32_t body) {
        Proxy& p = proxies[id];
        if (p.body == body) return;
        if (p.body != kNone) {
            auto& list = bodies[p.body].colliders;
            list.erase(std::remove(list.begin(), list.end(), id), list.end());
            bodies[p.body].shapeDirty = true;
        }
        p.body = body;
        if (body != kNone) {
            bodies[body].colliders.push_back(id);
            bodies[body].shapeDirty = true;
        }
        MarkBulletStale(id);
    }

    btTransform ObjectPose(const Body& b) const {
        const Transform& t = b.component->GetGameObject().GetTransform();
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(ToBt(t.GetPosition()));
        pose.setRotation(ToBt(t.GetRotation()));
        return pose;
    }

    void AddBodyToBullet(Body& b) {
        bool hasShape = b.compound->getNumChildShapes() > 0;
        World().addRigidBody(b.rb.get(), kBodyGroup, hasShape ? kBodyMask : 0);
        b.inBullet = true;
    }

    void RemoveBodyFromBullet(Body& b) {
        if (b.inBullet) World().removeRigidBody(b.rb.get());
        b.inBullet = false;
    }

    // Mass, gravity, kinematic flag and collision mode from the component.
    void ApplyBodySettings(Body& b) {
        Rigidbody& c = *b.component;
        RemoveBodyFromBullet(b);
        btRigidBody& rb = *b.rb;
        if (c.m_kinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(c.m_mass, inertia);
            } else {
                // No shape: behave like a ball of half a metre so torques still do something.
                inertia = btVector3(1, 1, 1) * (0.1f * c.m_mass);
            }
            rb.setMassProps(c.m_mass, inertia);
        }
        rb.updateInertiaTensor();
        rb.setDamping(0.0f, 0.0f);  // drag is applied by hand, per second (see PreStep)
        rb.setActivationState(DISABLE_DEACTIVATION);
        if (c.m_useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        rb.setGravity(c.m_useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        if (c.m_collisionMode == CollisionDetectionMode::Continuous && b.compound->getNumChildShapes() > 0) {
            btVector3 mn, mx;
            b.compound->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 size = mx - mn;
            float smallest = std::max(std::min(size.x(), std::min(size.y(), size.z())), kMinShapeSize);
            b.sweepRadius = smallest * 0.4f;
        } else {
            b.sweepRadius = 0.0f;
        }
        // Bullet's own swept test handles only convex bodies, and ours are compounds: see Sweep.
        rb.setCcdMotionThreshold(0.0f);
        AddBodyToBullet(b);
    }

    void RebuildBodyShape(Body& b) {
        b.shapeDirty = false;
        RemoveBodyFromBullet(b);
        auto compound = std::make_unique<btCompoundShape>();
        std::vector<std::unique_ptr<btCollisionShape>> children;
        btTransform inverse = ObjectPose(b).inverse();
        for (std::uint32_t id : b.colliders) {
            Proxy& p = proxies[id];
            if (!p.collider || p.collider->IsTrigger() || !p.finite) continue;
            const WorldShape& shape = queryData[id].shape;
            children.push_back(MakeShape(shape));
            compound->addChildShape(inverse * ShapePose(shape), children.back().get());
        }
        b.rb->setCollisionShape(compound.get());
        // Only now may the old shapes go: the body no longer refers to them.
        b.compound = std::move(compound);
        b.childShapes = std::move(children);
        ApplyBodySettings(b);
    }

    void TeleportIfMoved(Body& b) {
        const Transform& t = b.component->GetGameObject().GetTransform();
        glm::vec3 position = t.GetPosition();
        glm::quat rotation = t.GetRotation();
        if (position == b.writtenPosition && rotation == b.writtenRotation) return;
        btTransform pose = ObjectPose(b);
        if (b.component->m_kinematic) {
            // Leaves the interpolation pose at the last target, so Bullet derives the kinematic
            // body's velocity from the move and pushes what it runs into.
            b.rb->setWorldTransform(pose);
        } else {
            b.rb->setWorldTransform(pose);
            b.rb->setInterpolationWorldTransform(pose);
            b.rb->setCenterOfMassTransform(pose);
        }
        b.writtenPosition = position;
        b.writtenRotation = rotation;
    }

    static bool BodyUsable(const Body& b) {
        return b.component && b.component->IsAlive() && b.component->GetGameObject().IsAlive();
    }

    void PreStep(Body& b, float dt) {
        if (!BodyUsable(b)) {
            RemoveBodyFromBullet(b);  // destroyed this frame; the slot goes at the end of it
            return;
        }
        if (b.shapeDirty) RebuildBodyShape(b);
        TeleportIfMoved(b);
        b.stepStart = b.rb->getWorldTransform();
        if (b.component->m_kinematic) return;
        btRigidBody& rb = *b.rb;
        float linear = std::max(0.0f, 1.0f - b.component->m_drag * dt);
        float angular = std::max(0.0f, 1.0f - b.component->m_angularDrag * dt);
        rb.setLinearVelocity(rb.getLinearVelocity() * linear);
        rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    }

    // Continuous mode: a sphere swept along the step's path stops the body where it would first
    // touch something solid; the contact solver takes over from there in the next step.
    void Sweep(Body& b) {
        if (b.sweepRadius <= 0.0f || b.component->m_kinematic || !b.inBullet) return;
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 localCenter = (mn + mx) * 0.5f;
        btTransform from = b.stepStart;
        btTransform to = b.rb->getWorldTransform();
        btVector3 a = from * localCenter;
        btVector3 c = to * localCenter;
        btScalar travelled = (c - a).length();
        if (travelled <= b.sweepRadius) return;  // discrete contacts catch anything that close

        struct Callback : btCollisionWorld::ClosestConvexResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
                : ClosestConvexResultCallback(f, t), self(self) {
                m_collisionFilterGroup = kBodyGroup;
                m_collisionFilterMask = kSolidGroup | kBodyGroup;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
                const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return other != self && other->hasContactResponse();
            }
            const btCollisionObject* self;
        } callback(a, c, b.rb.get());
        btSphereShape probe(b.sweepRadius);
        btTransform start = btTransform::getIdentity();
        btTransform end = btTransform::getIdentity();
        start.setOrigin(a);
        end.setOrigin(c);
        World().convexSweepTest(&probe, start, end, callback);
        if (!callback.hasHit() || callback.m_closestHitFraction >= 1.0f) return;
        btTransform stopped = to;
        stopped.setOrigin(from.getOrigin().lerp(to.getOrigin(), callback.m_closestHitFraction));
        b.rb->setCenterOfMassTransform(stopped);
        b.rb->setInterpolationWorldTransform(stopped);
    }

    void WriteBack(Body& b) {
        if (!BodyUsable(b) || b.component->m_kinematic) return;
        Sweep(b);
        Transform& t = b.component->GetGameObject().GetTransform();
        const btTransform& pose = b.rb->getWorldTransform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        b.writtenPosition = t.GetPosition();
        b.writtenRotation = t.GetRotation();
        for (std::uint32_t id : b.colliders) RefreshProxy(id);
    }

    // ---- queries ----

    bool ResolveTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? settings.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    }

    // Ray casts read the collider itself: they are few, and Bullet has its own copy of the pose.
    bool Passes(const Proxy& p, std::uint32_t layerMask, bool hitTriggers) const {
        const Collider& c = *p.collider;
        if (!Usable(c)) return false;
        if (!hitTriggers && c.IsTrigger()) return false;
        return (layerMask & LayerMask::Bit(c.GetGameObject().GetLayer())) != 0;
    }

    int Overlap(const WorldShape& query, std::span<Collider*> results, std::uint32_t layerMask, bool hitTriggers) {
        if (results.empty() || layerMask == 0) return 0;
        EnsurePoses();
        int count = 0;
        const int capacity = static_cast<int>(std::min<std::size_t>(results.size(), INT32_MAX));
        grid.Query(query.Bounds(), layerMask, [&](std::uint32_t id) {
            const QueryData& q = queryData[id];
            if ((q.trigger && !hitTriggers) || !ShapesOverlap(query, q.shape)) return true;
            // Destroyed objects leave at once, not at the end of the frame.
            if (!Alive(q.handle)) return true;
            results[static_cast<std::size_t>(count++)] = proxies[id].collider;
            return count < capacity;
        });
        return count;
    }

    // ---- trigger entries ----

    void DetectTriggers() {
        std::vector<std::uint64_t> now;
        for (std::uint32_t id : triggers) {
            const Proxy& t = proxies[id];
            if (!t.collider || !t.finite || !Usable(*t.collider)) continue;
            const GameObject& owner = t.collider->GetGameObject();
            const WorldShape& shape = queryData[id].shape;
            grid.Query(shape.Bounds(), [&](std::uint32_t other) {
                if (other == id) return true;
                const Proxy& o = proxies[other];
                if (!Usable(*o.collider)) return true;
                // Two triggers meet from both sides; count the pair once.
                if (o.collider->IsTrigger() && other < id) return true;
                if (&o.collider->GetGameObject() == &owner) return true;
                if (t.body != kNone && t.body == o.body) return true;
                if (ShapesOverlap(shape, queryData[other].shape)) now.push_back(PairKey(id, other));
                return true;
            });
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        std::vector<std::uint64_t> entered;
        std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(entered));
        touching = std::move(now);
        if (entered.empty()) return;

        // Handlers may destroy, disable or create colliders (and reuse proxy slots), so the pairs
        // are held by Ref from here on.
        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> pairs;
        pairs.reserve(entered.size());
        for (std::uint64_t key : entered) {
            Collider* a = proxies[key >> 32].collider;
            Collider* b = proxies[key & 0xFFFFFFFFu].collider;
            // The trigger's object hears of the entry first.
            if (!a->IsTrigger()) std::swap(a, b);
            pairs.emplace_back(a, b);
        }
        for (auto& [a, b] : pairs) {
            Deliver(a, b);
            Deliver(b, a);
        }
    }

    static void Deliver(const Ref<Collider>& self, const Ref<Collider>& other) {
        Collider* receiver = self.Get();
        if (!receiver || !other) return;
        std::vector<Ref<Component>> components;
        for (const auto& c : receiver->GetGameObject().Components()) components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            Collider* otherCollider = other.Get();
            if (!component || !otherCollider) continue;
            if (!component->IsActiveAndEnabled()) continue;
            auto call = [&] { component->OnTriggerEnter(*otherCollider); };
            if (Engine* engine = Engine::TryCurrent()) {
                engine->SafeCall(*component, "OnTriggerEnter", call);
            } else {
                call();
            }
        }
    }

    void ForgetPairsOf(std::uint32_t id) {
        std::erase_if(touching, [id](std::uint64_t key) { return (key >> 32) == id || (key & 0xFFFFFFFFu) == id; });
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : m(std::make_unique<Impl>(*this, settings)) {}

PhysicsWorld::~PhysicsWorld() {
    for (Impl::Proxy& p : m->proxies) {
        if (!p.collider) continue;
        m->RemoveFromBullet(p);
        p.collider->m_world = nullptr;
        p.collider->m_proxy = kNone;
    }
    for (Impl::Body& b : m->bodies) {
        if (!b.component) continue;
        b.component->m_velocity = ToGlm(b.rb->getLinearVelocity());
        b.component->m_angularVelocity = ToGlm(b.rb->getAngularVelocity());
        m->RemoveBodyFromBullet(b);
        b.component->m_world = nullptr;
        b.component->m_slot = kNone;
    }
}

glm::vec3 PhysicsWorld::Gravity() const { return m->settings.gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics: gravity must be finite; keeping ({}, {}, {})", m->settings.gravity.x,
                   m->settings.gravity.y, m->settings.gravity.z);
        return;
    }
    m->settings.gravity = gravity;
    if (m->bullet) m->bullet->world.setGravity(ToBt(gravity));  // reaches every body that uses world gravity
}

bool PhysicsWorld::QueriesHitTriggers() const { return m->settings.queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { m->settings.queriesHitTriggers = hit; }
void PhysicsWorld::SyncTransforms() { m->posesStale = true; }
std::size_t PhysicsWorld::ColliderCount() const { return m->colliderCount; }

void PhysicsWorld::ReserveColliders(std::size_t colliders) {
    m->proxies.reserve(colliders);
    m->queryData.reserve(colliders);
    m->poseWatch.reserve(colliders);
    m->localShapes.reserve(colliders);
    m->freeProxies.reserve(colliders);
    m->bulletStale.reserve(colliders);
    m->grid.Reserve(colliders);
}
std::size_t PhysicsWorld::RigidbodyCount() const { return m->bodyCount; }

void PhysicsWorld::OnFrameStart() { m->posesStale = true; }
void PhysicsWorld::OnUpdate(float) { m->posesStale = true; }
void PhysicsWorld::OnLateUpdate() { m->posesStale = true; }
void PhysicsWorld::OnFrameEnd() { m->posesStale = true; }

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    m->posesStale = true;  // FixedUpdate may have moved anything since the last query
    m->EnsurePoses(m->bodyCount > 0);
    if (m->bodyCount > 0 && fixedDeltaTime > 0.0f) {
        for (Impl::Body& b : m->bodies)
            if (b.component) m->PreStep(b, fixedDeltaTime);
        m->SyncBullet();
        m->World().stepSimulation(fixedDeltaTime, 0);
        for (Impl::Body& b : m->bodies)
            if (b.component) m->WriteBack(b);
    }
    m->DetectTriggers();
    m->posesStale = true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    float dirLength = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(dirLength > 0.0f) || std::isnan(maxDistance)) {
        Log::Warning("Physics: ray cast with an invalid origin, direction or length finds nothing");
        return false;
    }
    if (maxDistance <= 0.0f || layerMask == 0) return false;
    m->EnsurePoses();
    m->SyncBullet();
    glm::vec3 dir = direction / dirLength;
    // Bullet needs an end point. Ending just past the farthest corner of everything in the world
    // keeps the hit fraction precise, where a huge length (or none) would not.
    if (!m->bullet) return false;  // nothing has entered Bullet: nothing to hit
    btVector3 mn, mx;
    m->bullet->broadphase.getBroadphaseAabb(mn, mx);
    glm::vec3 lo = ToGlm(mn);
    glm::vec3 hi = ToGlm(mx);
    if (!Finite(lo) || !Finite(hi) || m->colliderCount == 0) return false;
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        reach = std::max(reach, glm::length(corner - origin));
    }
    float length = std::min(maxDistance, reach + 1.0f);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const Impl& impl, std::uint32_t mask, bool hitTriggers)
            : ClosestRayResultCallback(a, b), impl(impl), mask(mask), hitTriggers(hitTriggers) {
            m_collisionFilterGroup = kRayGroup;
            m_collisionFilterMask = kRayQueryMask;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            int id = object->getUserIndex();
            if (id < 0 || static_cast<std::size_t>(id) >= impl.proxies.size()) return false;
            const Impl::Proxy& p = impl.proxies[static_cast<std::size_t>(id)];
            return p.collider && p.btObject.get() == object && impl.Passes(p, mask, hitTriggers);
        }
        const Impl& impl;
        std::uint32_t mask;
        bool hitTriggers;
    } callback(from, to, *m, layerMask, m->ResolveTriggers(triggers));

    m->bullet->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.m_collisionObject) return false;
    int id = callback.m_collisionObject->getUserIndex();
    hit.collider = m->proxies[static_cast<std::size_t>(id)].collider;
    hit.point = ToGlm(callback.m_hitPointWorld);
    glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
    float normalLength = glm::length(normal);
    hit.normal = normalLength > 0.0f ? normal / normalLength : -dir;
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("Physics: sphere overlap with an invalid centre or radius finds nothing");
        return 0;
    }
    return m->Overlap(WorldShape::Sphere(center, radius), results, layerMask, m->ResolveTriggers(triggers));
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                             std::span<Collider*> results, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    glm::vec4 q(orientation.x, orientation.y, orientation.z, orientation.w);
    bool finiteQ = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!Finite(center) || !Finite(halfExtents) || !finiteQ || glm::dot(q, q) <= 0.0f ||
        glm::any(glm::lessThan(halfExtents, glm::vec3(0.0f)))) {
        Log::Warning("Physics: box overlap with an invalid centre, size or orientation finds nothing");
        return 0;
    }
    return m->Overlap(WorldShape::Box(center, halfExtents, orientation), results, layerMask,
                      m->ResolveTriggers(triggers));
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_world) return;
    std::uint32_t id;
    if (!m->freeProxies.empty()) {
        id = m->freeProxies.back();
        m->freeProxies.pop_back();
    } else {
        id = static_cast<std::uint32_t>(m->proxies.size());
        m->proxies.emplace_back();
        m->queryData.emplace_back();
        m->poseWatch.emplace_back();
        m->localShapes.emplace_back();
    }
    Impl::Proxy& p = m->proxies[id];
    p = Impl::Proxy{};
    m->queryData[id] = Impl::QueryData{};
    m->poseWatch[id] = {nullptr, 0, &collider};
    m->queryData[id].handle = collider.GetHandle();
    p.collider = &collider;
    collider.m_world = this;
    collider.m_proxy = id;
    ++m->colliderCount;
    m->RefreshProxy(id);
    if (collider.IsTrigger()) m->triggers.push_back(id);
    m->Attach(id, m->FindBodyFor(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_world != this) return;
    std::uint32_t id = collider.m_proxy;
    Impl::Proxy& p = m->proxies[id];
    m->Attach(id, kNone);
    m->RemoveFromBullet(p);
    m->grid.Remove(id);
    std::erase(m->triggers, id);
    m->ForgetPairsOf(id);
    p = Impl::Proxy{};
    m->poseWatch[id] = {};
    m->freeProxies.push_back(id);
    --m->colliderCount;
    collider.m_world = nullptr;
    collider.m_proxy = kNone;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.m_world != this) return;
    std::uint32_t id = collider.m_proxy;
    Impl::Proxy& p = m->proxies[id];
    bool listed = std::find(m->triggers.begin(), m->triggers.end(), id) != m->triggers.end();
    if (collider.IsTrigger() && !listed) m->triggers.push_back(id);
    if (!collider.IsTrigger() && listed) {
        std::erase(m->triggers, id);
        m->ForgetPairsOf(id);
    }
    m->RefreshProxy(id);
    m->MarkBulletStale(id);
    if (p.body != kNone) m->bodies[p.body].shapeDirty = true;
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.m_world) return;
    std::uint32_t slot;
    if (!m->freeBodies.empty()) {
        slot = m->freeBodies.back();
        m->freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m->bodies.size());
        m->bodies.emplace_back();
    }
    Impl::Body& b = m->bodies[slot];
    b = Impl::Body{};
    b.component = &body;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, nullptr, b.compound.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(-1);
    b.rb->setWorldTransform(m->ObjectPose(b));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    const Transform& t = body.GetGameObject().GetTransform();
    b.writtenPosition = t.GetPosition();
    b.writtenRotation = t.GetRotation();
    body.m_world = this;
    body.m_slot = slot;
    ++m->bodyCount;
    // Colliders below this object may have moved with another body (or none) until now.
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->m_world != this) continue;
        m->RefreshProxy(c->m_proxy);
        m->Attach(c->m_proxy, m->FindBodyFor(*c));
    }
    m->RebuildBodyShape(b);
    if (!body.m_kinematic) {
        b.rb->setLinearVelocity(ToBt(body.m_velocity));
        b.rb->setAngularVelocity(ToBt(body.m_angularVelocity));
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.m_world != this) return;
    std::uint32_t slot = body.m_slot;
    Impl::Body& b = m->bodies[slot];
    body.m_velocity = ToGlm(b.rb->getLinearVelocity());
    body.m_angularVelocity = ToGlm(b.rb->getAngularVelocity());
    m->RemoveBodyFromBullet(b);
    body.m_world = nullptr;
    body.m_slot = kNone;
    std::vector<std::uint32_t> colliders = b.colliders;
    for (std::uint32_t id : colliders) m->Attach(id, kNone);
    // A parent's body may take them over.
    for (std::uint32_t id : colliders) m->Attach(id, m->FindBodyFor(*m->proxies[id].collider));
    b = Impl::Body{};
    m->freeBodies.push_back(slot);
    --m->bodyCount;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    if (body.m_world != this) return;
    Impl::Body& b = m->bodies[body.m_slot];
    glm::vec3 v = ToGlm(b.rb->getLinearVelocity());
    glm::vec3 w = ToGlm(b.rb->getAngularVelocity());
    m->ApplyBodySettings(b);
    if (body.m_kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.rb->setLinearVelocity(ToBt(v));
        b.rb->setAngularVelocity(ToBt(w));
    }
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    const Impl::Body& b = m->bodies[body.m_slot];
    return ToGlm(angular ? b.rb->getAngularVelocity() : b.rb->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity, bool angular) {
    Impl::Body& b = m->bodies[body.m_slot];
    if (angular) {
        b.rb->setAngularVelocity(ToBt(velocity));
    } else {
        b.rb->setLinearVelocity(ToBt(velocity));
    }
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, const glm::vec3& force, ForceMode mode, bool torque) {
    if (body.m_kinematic) return;
    Impl::Body& b = m->bodies[body.m_slot];
    btRigidBody& rb = *b.rb;
    btVector3 f = ToBt(force);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force: rb.applyCentralForce(f); break;
            case ForceMode::Acceleration: rb.applyCentralForce(f * body.m_mass); break;
            case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
            case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f); break;
        }
        return;
    }
    // Torques in world axes; Acceleration and VelocityChange go through the inertia tensor so that
    // the body's shape does not matter, as their names promise.
    btMatrix3x3 inertia = rb.getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(f); break;
        case ForceMode::Acceleration: {
            btScalar det = inertia.determinant();
            if (std::fabs(det) > 0.0f) rb.applyTorque(inertia.inverse() * f);
            break;
        }
        case ForceMode::Impulse: rb.applyTorqueImpulse(f); break;
        case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + f); break;
    }
}

}  // namespace platform
