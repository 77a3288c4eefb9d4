#pragma once

#include "centre/areas/interfaces/IResourceFeedback.h"
#include "foundation/animation/SoundExtensions.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace QuorVella {

// The player's feedback of a paid cash step: three bills from the Money pool fly from the player to
// the area, 50 ms apart, and the coin sound plays with rising pitch for as long as steps keep coming
// less than 0.3 s apart (each step grants 0.3 s more). Other resources show nothing.
//
// Its waits end with the player (the token given is the player's destroy token). It is shared by
// the player and the areas that took it, and keeps itself alive while its flows run.
class ResourceFeedback final : public Scripts::Areas::Interfaces::IResourceFeedback,
                               public std::enable_shared_from_this<ResourceFeedback> {
public:
    static constexpr float   SOUND_RESET_TIME = 0.3f;  // seconds of sound granted by each paid step
    static constexpr int     BillCount = 3;
    static constexpr int64_t BillIntervalMs = 50;

    ResourceFeedback(Engine::Ref<Engine::AudioSource> audioSource, Engine::CancellationToken token);

    Engine::Task<void>
    DisplayResourceChangeAnimation(glm::vec3 fromPosition, glm::vec3 toPosition,
                                   Quorvella::InteractionSystems::ResourceType resourceType) override;
    // True while sound time is left.
    bool  HasTime() const { return _remainingSoundTime > 0; }
    bool  IsMakingSound() const { return _makingSound; }
    float RemainingSoundTime() const { return _remainingSoundTime; }

    const Extensions::SoundPitchData& SoundPitch() const { return _soundPitchData; }

private:
    Engine::Task<void>                        DisplayMoneyAsync(glm::vec3 fromPosition, glm::vec3 toPosition);
    void                                      SpawnBill(glm::vec3 fromPosition, glm::vec3 toPosition);
    Engine::Task<void>                        SoundAsync();
    Engine::Task<void>                        PitchAsync();
    ObjectPools::Poolable<Engine::Transform>* MoneyPool();
    Systems::Haptic::HapticSystem*            Haptics();

    Engine::Ref<ObjectPools::Poolable<Engine::Transform>> _moneyPool;  // found on first use
    Engine::Ref<Engine::AudioSource>                      _audioSource;
    bool                                                  _makingSound = false;
    Engine::CancellationToken                             _token;  // the player's destroy token
    float                                                 _remainingSoundTime = 0;  // seconds
    Engine::Ref<Systems::Haptic::HapticSystem>            _hapticSystem;            // found on first use
    Extensions::SoundPitchData                            _soundPitchData{0.1f, 1.2f, 0.8f, 0.02f};
};

}  // namespace QuorVella
