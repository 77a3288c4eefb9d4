#pragma once

namespace TembuPavro::Utils {

// Something its owner steps once per frame, on the main thread.
class IReceivesEngineUpdate {
public:
    virtual ~IReceivesEngineUpdate() = default;
    virtual void OnUpdate() = 0;
};

}  // namespace TembuPavro::Utils
