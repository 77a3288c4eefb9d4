#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A handle to a loaded (or once loaded) scene. Compares by handle; an invalid scene has handle 0.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}

    int                      handle() const { return _handle; }
    bool                     IsValid() const;
    bool                     isLoaded() const;
    std::string              name() const;
    std::string              path() const;
    int                      buildIndex() const;
    int                      rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a._handle == b._handle; }

private:
    int _handle = 0;
};

}  // namespace Engine
