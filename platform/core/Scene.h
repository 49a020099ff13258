#pragma once
// Scenes: named builders that create a set of objects, loaded singly or additively.
//
//   engine.Scenes().Register("Tarnhold", [](Scene& scene) { ...create objects... });
//   engine.Scenes().LoadScene("Tarnhold");                       // replaces every loaded scene
//   auto op = engine.Scenes().LoadSceneAsync("Forest", LoadSceneMode::Additive);
//   op->allowSceneActivation = false;  // progress stops at 0.9 until set back to true
//
// A scene builder runs inside one build: Awake/OnEnable of what it creates come after it returns, so
// builders wire fields the way a scene editor would. Objects kept across loads (DontDestroyOnLoad)
// live in the scene "DontDestroyOnLoad", which is never unloaded and not counted by SceneCount().
//
// Asynchronous operations are worked through in order, one at a time, at the end of each frame:
// a load reaches 0.9 after `SimulatedLoadFrames()` frames, then activates (builds) in the next frame
// where allowSceneActivation is true; an operation held back blocks the ones queued after it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& GetName() const { return m_name; }
    int GetHandle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }
    /// Live root objects of this scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class Engine;
    Engine* m_engine = nullptr;
    std::string m_name;
    int m_handle = 0;
    bool m_loaded = false;
};

class AsyncOperation {
public:
    /// 0 to 1; a held-back load waits at 0.9.
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    /// For loads: when false, the scene is not built; the operation waits at 0.9.
    bool allowSceneActivation = true;
    /// Called once when the operation is done (at once when it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    /// The loaded scene once done (loads only).
    Scene* GetScene() const { return m_scene; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload } m_kind = Kind::Load;
    std::string m_sceneName;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    int m_framesLeft = 0;
    float m_progress = 0.0f;
    bool m_done = false;
    Scene* m_scene = nullptr;
    int m_unloadHandle = 0;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    /// Builds the scene now. Single unloads every other scene first (their objects are destroyed)
    /// and makes the new scene active. An unknown name is logged and returns nullptr.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Destroys the scene's objects when the operation runs; nullptr when it is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    Scene& GetActiveScene();
    bool SetActiveScene(Scene& scene);
    /// Loaded scenes, the kept-objects scene excluded, in load order.
    int SceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene& PersistentScene() { return *m_persistent; }

    /// Called after every scene load (sync or async) with the scene and mode.
    void AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);

    int SimulatedLoadFrames() const { return m_loadFrames; }
    /// Frames an asynchronous load takes to reach 0.9 (default 3, at least 1).
    void SetSimulatedLoadFrames(int frames);

    /// The scene objects created now belong to: the one being built, else the active one.
    Scene& TargetScene();
    /// Works through the queue of asynchronous operations (the engine calls this once per frame).
    void ProcessAsync();
    /// True while any asynchronous operation is pending.
    bool HasPendingOperations() const { return !m_queue.empty(); }

private:
    Scene* Build(std::string_view name, LoadSceneMode mode);
    void Unload(Scene& scene);

    Engine& m_engine;
    std::vector<std::pair<std::string, SceneBuilder>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded, in load order (index 0 may be the default)
    std::vector<std::unique_ptr<Scene>> m_retired;  // unloaded, freed at the end of the engine
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    Scene* m_building = nullptr;
    int m_nextHandle = 1;
    int m_loadFrames = 3;
    std::vector<std::shared_ptr<AsyncOperation>> m_queue;
    std::vector<std::function<void(Scene&, LoadSceneMode)>> m_loadedListeners;
};

}  // namespace platform
