#pragma once

#include "centre/tokens/Storage.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Ref.h"
#include "platform/kit/core/CachedSystem.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Collectables {
class Token;
}  // namespace Collectables

namespace QuorVella {

class SceneSystem;

// The map's registry of the tokens lying on the floor: a token joins it when it announces itself
// dropped and leaves it when it is collected or put away. The helper robots pick their targets
// here, and the value of the floor is saved when the game goes to the background. It holds
// handles only; the tokens belong to their pools. A token is held at most once, and at most
// Capacity are held: a token dropped beyond that is not registered, though it can still be picked
// up.
class TokenManager final : public BaseSystemAbstract, public IEventListener {
    ENGINE_COMPONENT("TokenManager")

public:
    static constexpr int32_t     Capacity = 1000;
    static constexpr const char* LastTokensTotalValueSaveID = "LastTokensTotalValue";
    static constexpr const char* TokenCollectTutorialId = "TokenCollectTutorial";

    // Hangs the lost-earnings check on the scene's daily reward decision (DailyRewardSystem's
    // OnInitialize), so its popup is queued only once the daily reward has decided; a scene without
    // the daily reward does not run the check.
    void Awake() override;
    // Creates the registry, reads the map id and starts listening; once only.
    void InitializeSystem() override;
    void OnDestroy() override;
    // Going to the background saves the floor's value.
    void OnApplicationPause(bool paused) override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    int32_t GetTokensCount() const;
    // A uniformly chosen registered token, or nullptr; valid within the current call.
    Collectables::Token* GetRandomToken() const;
    // The first registered token (registration order) of that pool, or nullptr.
    Collectables::Token* GetTokenFromType(Quorvella::Systems::Pool::PoolType type) const;
    // The cash of the registered tokens: per colour (red, green, blue, orange, purple), the count
    // times the first such token's moneyCount times 5. Tokens of other pools count nothing.
    int32_t GetLastTokensTotalValue() const;
    // Takes every live, active registered token off the floor: it leaves the registry and goes back
    // to its pool. Inactive ones stay.
    void RemoveAllTokenFromTokenStorage();
    // Writes the floor's value under GetLastTokensTotalValueSaveId() and flushes the preferences.
    void        SaveLastTokensTotalValue() const;
    std::string GetLastTokensTotalValueSaveId() const;
    // The start check: a saved floor value above 100 is offered back through the lost-earnings
    // popup; the key is then set to 0, so the same cash is never offered twice.
    void ShouldTriggerTokenCollectPopupForLastTokens();

    // The two event actions: a token already held, or one beyond the capacity, is not added.
    void AddToStorageToken(Collectables::Token* token);
    void RemoveFromTokenStorage(Collectables::Token* token);
    // Once no dropped token is left, the token-collect tutorial is done.
    void CheckTutorials();

    // None before initialisation.
    const Quorvella::Core::Storage<Engine::Ref<Collectables::Token>>* tokens() const { return _tokens.get(); }
    const std::string&                                                CenterId() const { return _centerId; }

private:
    static Collectables::Token* TokenOf(const std::any& eventData);

    std::unique_ptr<Quorvella::Core::Storage<Engine::Ref<Collectables::Token>>> _tokens;
    std::string                                                                 _centerId;
    MetaKit::CachedSystem<SceneSystem>                                          _sceneSystem;
    bool                                                                        _listening = false;
};

}  // namespace QuorVella
