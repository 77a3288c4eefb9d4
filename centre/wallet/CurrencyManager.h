#pragma once

#include "centre/wallet/CurrencieType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace QuorVella {

class SceneSystem;

// The wallet: the one front of the five currencies the player sees (the current map's cash, gems,
// player coins, gacha tokens and energy cells). It keeps no balance of its own: it reads the
// ledger's net balances (base + local delta - reservations), asks the ledger to grant and consume,
// and republishes each new balance through that currency's change event, also when the ledger
// refused the change.
//
// One per game: the first copy survives scene loads, a later copy destroys its own object.
class CurrencyManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("CurrencyManager")

public:
    static constexpr const char* GemId = "gem";
    static constexpr const char* PlayerCoinId = "player_coin";
    static constexpr const char* GatchaTokenId = "gatcha_token";
    static constexpr const char* EnergyCellId = "energy_cell";

    // The wallet, or nullptr before the first map scene made one (or once it has been destroyed).
    static CurrencyManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The current map's cash id ("cash_map01" ... "cash_map07"); empty outside the seven maps.
    std::string CashCurrencyName() const;

    // Balances as int: a balance beyond the int range reads as the nearest int limit, one below
    // nothing (the ledger's net while a reservation holds more than the backend left) as 0, and one
    // the ledger does not define as 0.
    int GetCash() const;
    int GetGemAmount() const;
    int GetPlayerCoinAmount() const;
    int GetGatchaTokenAmount() const;
    int GetEnergyCellAmount() const;

    // balance >= amount; a short result with triggerEvent raises OnResourceNotEnough once.
    bool HasEnoughCash(double amount, bool triggerEvent);
    bool HasEnoughGem(int64_t amount, bool triggerEvent);
    bool HasEnoughPlayerCoin(int64_t amount, bool triggerEvent);
    bool HasEnoughGatchaToken(int64_t amount, bool triggerEvent);
    bool HasEnoughEnergyCell(int64_t amount, bool triggerEvent);

    // A ledger grant, then the currency's change event. Cash is truncated toward zero.
    void GrantCash(double amount);
    void GrantGem(int64_t amount);
    void GrantPlayerCoin(int64_t amount);
    void GrantGatchaToken(int64_t amount);
    void GrantEnergyCell(int64_t amount);

    // A ledger consume (all or nothing), then the currency's change event with the balance as it now
    // is. True when the ledger took the amount, so a caller paying for something can refuse it.
    // Player coins and gacha tokens are tested first: when short, the kit's logger records the error
    // and neither the ledger nor the event is called.
    bool ConsumeCash(double amount);
    bool ConsumeGem(int64_t amount);
    bool ConsumePlayerCoin(int64_t amount);
    bool ConsumeGatchaToken(int64_t amount);
    bool ConsumeEnergyCell(int64_t amount);

    // Raises the cash, gem, player-coin and energy-cell events with the current balances, in that
    // order (not the gacha-token event).
    void UpdateAllResourcesText();

    Engine::Signal<int>               OnPlayerCoinAmountChange;
    Engine::Signal<int>               OnCashAmountChange;  // of the current map
    Engine::Signal<int>               OnGemAmountChange;
    Engine::Signal<int>               OnGatchaTokenAmountChange;
    Engine::Signal<int>               OnEnergyCellAmountChange;
    Engine::Signal<UI::CurrencieType> OnResourceNotEnough;

private:
    // The ledger and the scene system of the kit's container, found again while missing; the
    // wallet does not keep them alive.
    std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() const;
    std::shared_ptr<SceneSystem>                   Scenes() const;
    int                                            Balance(const std::string& resourceId) const;
    void                                           Grant(const std::string& resourceId, int64_t amount);
    bool                                           Consume(const std::string& resourceId, int64_t amount);
    bool HasEnough(int balance, double amount, bool triggerEvent, UI::CurrencieType type);

    static Engine::Ref<CurrencyManager> s_instance;

    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
    MetaKit::CachedSystem<SceneSystem>                   _sceneSystem;
    bool                                                 _isInstance = false;
};

}  // namespace QuorVella
