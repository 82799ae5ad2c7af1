// Scenes by build index. Each scene is built by a function that creates its
// entities; loading one is deferred to the end of the frame, when every
// entity not kept with DontDestroyOnLoad is destroyed and the new scene is
// built. OnSceneChanged(previous, current) is raised after the build.
#pragma once

#include "platform/core/event.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

class World;

class SceneManager final {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : _world(&world) {}

    void Register(int buildIndex, std::string name, Builder build);
    bool Has(int buildIndex) const { return _scenes.count(buildIndex) != 0; }
    const std::string& Name(int buildIndex) const;

    // Asks for the scene to replace the active one at the end of the frame.
    // An unknown index is logged and ignored.
    void LoadScene(int buildIndex);
    // -1 until the first scene is loaded.
    int ActiveSceneIndex() const { return _active; }
    bool LoadPending() const { return _pending >= 0; }

    Event<int, int> OnSceneChanged;

private:
    friend class World;
    // Called by the world at the end of the frame; true when a scene changed.
    bool ApplyPendingLoad();

    struct Scene {
        std::string name;
        Builder build;
    };
    World* _world;
    std::map<int, Scene> _scenes;
    int _active = -1;
    int _pending = -1;
};

}  // namespace engine
