#pragma once

namespace TembuPavro::Mosvane {

// The layered map is built by an editing tool, outside play: there each container keeps the
// layer's "is_enabled", while a build inside the playing game leaves every container inactive for
// the map manager to switch. The engine runs only in play, so a tool that builds maps holds one of
// these around its builds to say it is editing. Scopes nest.
class MosvaneEditMode {
public:
    MosvaneEditMode();
    ~MosvaneEditMode();
    MosvaneEditMode(const MosvaneEditMode&) = delete;
    MosvaneEditMode& operator=(const MosvaneEditMode&) = delete;

    // True while no scope is open.
    static bool IsPlaying();

private:
    static inline int s_openScopes = 0;
};

}  // namespace TembuPavro::Mosvane
