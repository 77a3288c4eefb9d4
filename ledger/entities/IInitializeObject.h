#pragma once

namespace TembuPavro::Core {

// A scene object that the scene entity manager initialises once, after every entity of the scene
// is bound to its ledger record (a payment pad that sells an entity's next level, for example).
// The manager finds it in its ObjectsToInitialize list.
class IInitializeObject {
public:
    virtual ~IInitializeObject() = default;

    virtual void Initialize() = 0;
};

}  // namespace TembuPavro::Core
