/*
 * Creates, switches and unloads scenes by running builders registered under a name. LoadScene
 * builds at once, while the async calls queue an operation that ProcessAsync advances one step per
 * call, strictly in order. Both kinds of load end in Build, which makes the new scene the target
 * for new objects while its builder runs and then tells the listeners. Unload destroys a scene's
 * root objects and retires the Scene. The persistent scene is kept outside the scene list, so
 * lookups, counts and single-mode loads do not reach it.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!m_engine) return roots;
    // Walks the engine's whole object list on every call, so the cost grows with all objects and
    // not just this scene's.
    for (GameObject* object : m_engine->AllObjects())
        if (object->IsAlive() && object->GetScene() == this && !object->GetTransform().GetParent())
            roots.push_back(object);
    return roots;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    // A late subscriber is called right here, since ProcessAsync runs the stored callbacks just
    // once, on completion.
    if (m_done) {
        callback(*this);
    } else {
        m_callbacks.push_back(std::move(callback));
    }
}

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {
    m_persistent = std::make_unique<Scene>();
    m_persistent->m_engine = &engine;
    m_persistent->m_name = "DontDestroyOnLoad";
    m_persistent->m_handle = m_nextHandle++;
    m_persistent->m_loaded = true;
    // Gives objects created before any load a scene to belong to.
    auto initial = std::make_unique<Scene>();
    initial->m_engine = &engine;
    initial->m_name = "Untitled";
    initial->m_handle = m_nextHandle++;
    initial->m_loaded = true;
    m_active = initial.get();
    m_scenes.push_back(std::move(initial));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    // Registering a known name replaces its builder in place, so names stay unique and lookups can
    // stop at the first match.
    for (auto& [n, b] : m_builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    m_builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(m_builders.begin(), m_builders.end(), [&](const auto& p) { return p.first == name; });
}

// While a builder runs, the scene being built takes precedence, even in an additive load that
// leaves another scene active.
Scene& SceneManager::TargetScene() { return m_building ? *m_building : GetActiveScene(); }

Scene& SceneManager::GetActiveScene() {
    // The active scene is null after the last one is unloaded; the oldest remaining scene is
    // chosen, or an empty one is made, so the returned reference is valid.
    if (!m_active) {
        if (!m_scenes.empty()) {
            m_active = m_scenes.front().get();
        } else {
            auto scene = std::make_unique<Scene>();
            scene->m_engine = &m_engine;
            scene->m_name = "Untitled";
            scene->m_handle = m_nextHandle++;
            scene->m_loaded = true;
            m_active = scene.get();
            m_scenes.push_back(std::move(scene));
        }
    }
    return *m_active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.m_loaded || &scene == m_persistent.get()) {
        Log::Error("SetActiveScene: '{}' is not a loaded scene", scene.m_name);
        return false;
    }
    m_active = &scene;
    return true;
}

int SceneManager::SceneCount() const { return static_cast<int>(m_scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) const {
    return (index >= 0 && index < SceneCount()) ? m_scenes[static_cast<std::size_t>(index)].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // Loading the same name twice additively gives two scenes with that name; the one loaded first
    // is found.
    for (const auto& s : m_scenes)
        if (s->m_name == name) return s.get();
    return nullptr;
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
    m_loadedListeners.push_back(std::move(listener));
}

// At least one frame, because ProcessAsync divides by this number when it computes progress.
void SceneManager::SetSimulatedLoadFrames(int frames) { m_loadFrames = std::max(1, frames); }

void SceneManager::Unload(Scene& scene) {
    // Iterates over a copy, so changes that Destroy makes to the engine's list cannot disturb the
    // loop.
    for (GameObject* object : std::vector<GameObject*>(m_engine.AllObjects()))
        if (object->IsAlive() && object->GetScene() == &scene && !object->GetTransform().GetParent())
            m_engine.Destroy(*object);
    scene.m_loaded = false;
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != m_scenes.end()) {
        // The Scene is moved aside rather than deleted, so pointers and references to it,
        // including the parameter here, stay valid and read as not loaded.
        m_retired.push_back(std::move(*it));
        m_scenes.erase(it);
    }
    if (m_active == &scene) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
}

Scene* SceneManager::Build(std::string_view name, LoadSceneMode mode) {
    auto it = std::find_if(m_builders.begin(), m_builders.end(), [&](const auto& p) { return p.first == name; });
    if (it == m_builders.end()) {
        Log::Error("LoadScene: no scene named '{}' is registered", name);
        return nullptr;
    }
    // A copy, since the builder may itself call Register, which can replace this entry or move the
    // whole vector while the builder is running.
    const SceneBuilder builder = it->second;
    // The name was checked before this point, so a misspelled name leaves the current scenes as
    // they are. Each Unload removes the last entry, which ends the loop.
    if (mode == LoadSceneMode::Single) {
        while (!m_scenes.empty()) Unload(*m_scenes.back());
    }
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.m_engine = &m_engine;
    scene.m_name = std::string(name);
    scene.m_handle = m_nextHandle++;
    scene.m_loaded = true;
    m_scenes.push_back(std::move(owned));
    // An additive load keeps the current active scene unless there is none.
    if (mode == LoadSceneMode::Single || !m_active) m_active = &scene;

    // Saved so that a builder that loads another scene gets its own target back afterwards.
    Scene* previous = m_building;
    m_building = &scene;
    m_engine.BeginBuild();
    try {
        builder(scene);
    } catch (const std::exception& e) {
        // The scene stays loaded with whatever was built before the exception; EndBuild and the
        // listeners still run, and the caller still receives the scene.
        Log::Error("LoadScene: building '{}' failed: {}", name, e.what());
    }
    m_building = previous;
    m_engine.EndBuild();
    for (std::size_t i = 0; i < m_loadedListeners.size(); ++i) m_loadedListeners[i](scene, mode);
    return &scene;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return Build(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named '{}' is registered", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_kind = AsyncOperation::Kind::Load;
    op->m_sceneName = std::string(name);
    op->m_mode = mode;
    // The frame count is taken at the time of the request, but the builder is looked up only when
    // the load is carried out.
    op->m_framesLeft = m_loadFrames;
    m_queue.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("UnloadSceneAsync: '{}' is not loaded", name);
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    if (!scene.m_loaded || &scene == m_persistent.get()) {
        Log::Error("UnloadSceneAsync: '{}' is not a loaded scene", scene.m_name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_kind = AsyncOperation::Kind::Unload;
    op->m_sceneName = scene.m_name;
    // The handle is stored instead of a pointer because earlier operations in the queue may unload
    // the scene first; ProcessAsync then finds no match and still completes this one.
    op->m_unloadHandle = scene.m_handle;
    m_queue.push_back(op);
    return op;
}

void SceneManager::ProcessAsync() {
    if (m_queue.empty()) return;
    // The shared pointer keeps the operation alive after it is erased from the queue, even if the
    // caller has dropped its own.
    std::shared_ptr<AsyncOperation> op = m_queue.front();
    if (op->m_kind == AsyncOperation::Kind::Load) {
        // With three load frames, progress reads 0.3, 0.6 and 0.9 over three calls, and the scene
        // is built on the fourth at the earliest.
        if (op->m_framesLeft > 0) {
            --op->m_framesLeft;
            // A load waiting for activation reads exactly 0.9, which is what callers compare against.
            op->m_progress = op->m_framesLeft == 0
                                 ? 0.9f
                                 : 0.9f * static_cast<float>(m_loadFrames - op->m_framesLeft) / static_cast<float>(m_loadFrames);
            return;
        }
        // An operation held back here stays at the front and so holds up everything queued behind
        // it, unloads included.
        if (!op->allowSceneActivation) return;
        op->m_scene = Build(op->m_sceneName, op->m_mode);
    } else {
        for (const auto& s : m_scenes)
            if (s->m_handle == op->m_unloadHandle) {
                Unload(*s);
                // Must leave the loop at once, since Unload has just erased an element from the
                // vector being iterated.
                break;
            }
    }
    // Still the same operation, because anything queued during the build was appended at the end.
    m_queue.erase(m_queue.begin());
    op->m_progress = 1.0f;
    op->m_done = true;
    // With done already set and the list moved out, a callback that calls OnCompleted again runs
    // its new callback directly and does not alter the list being walked.
    auto callbacks = std::move(op->m_callbacks);
    for (auto& callback : callbacks) callback(*op);
}

}  // namespace platform
