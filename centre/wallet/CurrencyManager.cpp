/*
 * Reads, grants and spends the player's currencies through a ledger, keeping no balance of its
 * own. Reads pass through one lookup that limits the result to what an int can show. Grants and
 * spends go to the ledger first and then raise a change event carrying the balance as read
 * afterwards, so listeners receive a total and not a difference. Cash takes its resource id from
 * the scene system, while the other currencies use fixed ids. One instance survives scene loads
 * and is reached through a static reference.
 */
#include "centre/wallet/CurrencyManager.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "shop/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CurrencyManager);

namespace {

// Clamps instead of casting, since a large balance would not survive the narrowing: 3,000,000,000
// comes back as 2,147,483,647.
int ToInt(int64_t balance) {
    if (balance > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (balance < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(balance);
}

// Truncated toward zero, within the ledger's range.
int64_t TruncateCash(double amount) {
    const double whole = std::trunc(amount);
    // NaN is the one value unequal to itself; it becomes 0 here because it would pass both range
    // checks below and converting it to an integer is undefined.
    if (!(whole == whole)) {
        return 0;
    }
    // The bound sits just under the int64 limit of about 9.223e18, so whatever passes both checks
    // converts without overflow; infinities are caught here as well. In the ordinary case 99.9
    // gives 99 and -0.5 gives 0.
    if (whole >= 9.2e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (whole <= -9.2e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(whole);
}

// Falls back to the engine's log when no kit coordinator exists, so the message is still written.
void LogKitError(const char* message) {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        coordinator->Container()->Logger().Write(MetaKit::LogSeverity::Error, message);
    } else {
        Engine::Debug::LogError(message);
    }
}

}  // namespace

// Empty until the first Awake and again after the owner is destroyed, so callers of Instance()
// must expect null.
Engine::Ref<CurrencyManager> CurrencyManager::s_instance;

CurrencyManager* CurrencyManager::Instance() {
    return s_instance.Get();
}

void CurrencyManager::Awake() {
    // A second copy destroys its own game object and returns before _isInstance is set, which
    // keeps its OnDestroy from clearing the reference to the first.
    if (s_instance.Get() != nullptr && s_instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    _isInstance = true;
    Engine::DontDestroyOnLoad(gameObject());
    // Both results are dropped; the calls are made so that the two lookups already run at startup.
    Ledger();
    Scenes();
}

void CurrencyManager::OnDestroy() {
    if (_isInstance && s_instance.Get() == this) {
        s_instance.Reset();
    }
    _isInstance = false;
}

std::shared_ptr<TembuPavro::Core::PavroSystem> CurrencyManager::Ledger() const {
    return _pavroSystem.Get();
}

std::shared_ptr<SceneSystem> CurrencyManager::Scenes() const {
    return _sceneSystem.Get();
}

// An empty name means there is no scene system or the scene has no cash. Balance then reports 0,
// and Grant and Consume refuse the empty id. Because the name is asked for on every call, the cash
// methods follow the scene and may address another resource after a scene change.
std::string CurrencyManager::CashCurrencyName() const {
    const std::shared_ptr<SceneSystem> scenes = Scenes();
    if (scenes == nullptr) {
        return {};
    }
    return scenes->SceneCashName().value_or(std::string());
}

int CurrencyManager::Balance(const std::string& resourceId) const {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr || resourceId.empty()) {
        return 0;
    }
    // The ledger's net balance goes below nothing when the backend spends what a reservation still
    // holds; the wallet shows nothing then, and the net comes back as the reservation settles.
    return ToInt(std::max<int64_t>(ledger->Resources().GetValueOrDefault(resourceId, 0), 0));
}

int CurrencyManager::GetCash() const {
    return Balance(CashCurrencyName());
}
int CurrencyManager::GetGemAmount() const {
    return Balance(GemId);
}
int CurrencyManager::GetPlayerCoinAmount() const {
    return Balance(PlayerCoinId);
}
int CurrencyManager::GetGatchaTokenAmount() const {
    return Balance(GatchaTokenId);
}
int CurrencyManager::GetEnergyCellAmount() const {
    return Balance(EnergyCellId);
}

// Compares as double so that fractional cash prices count in full: a balance of 100 does not cover
// 100.5. The shortage event is raised only on request, and nothing is reserved, so a later spend
// makes its own test.
bool CurrencyManager::HasEnough(int balance, double amount, bool triggerEvent, UI::CurrencieType type) {
    const bool enough = static_cast<double>(balance) >= amount;
    if (!enough && triggerEvent) {
        OnResourceNotEnough.Invoke(type);
    }
    return enough;
}

bool CurrencyManager::HasEnoughCash(double amount, bool triggerEvent) {
    return HasEnough(GetCash(), amount, triggerEvent, UI::CurrencieType::Cash);
}
bool CurrencyManager::HasEnoughGem(int64_t amount, bool triggerEvent) {
    return HasEnough(GetGemAmount(), static_cast<double>(amount), triggerEvent, UI::CurrencieType::Gem);
}
bool CurrencyManager::HasEnoughPlayerCoin(int64_t amount, bool triggerEvent) {
    return HasEnough(GetPlayerCoinAmount(), static_cast<double>(amount), triggerEvent,
                     UI::CurrencieType::PlayerCoin);
}
bool CurrencyManager::HasEnoughGatchaToken(int64_t amount, bool triggerEvent) {
    return HasEnough(GetGatchaTokenAmount(), static_cast<double>(amount), triggerEvent,
                     UI::CurrencieType::GatchaToken);
}
bool CurrencyManager::HasEnoughEnergyCell(int64_t amount, bool triggerEvent) {
    return HasEnough(GetEnergyCellAmount(), static_cast<double>(amount), triggerEvent,
                     UI::CurrencieType::EnergyCell);
}

// Returns nothing on failure: without a ledger or an id the amount is logged and dropped, and the
// public grant methods still raise their change event, with the unchanged balance.
void CurrencyManager::Grant(const std::string& resourceId, int64_t amount) {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr) {
        Engine::Debug::LogError("CurrencyManager found no PavroSystem in the kit's systems: the grant of " +
                                std::to_string(amount) + " " + resourceId + " is lost.");
        return;
    }
    if (resourceId.empty()) {
        Engine::Debug::LogError("CurrencyManager has no cash id outside the seven maps: the grant of " +
                                std::to_string(amount) + " is lost.");
        return;
    }
    ledger->GrantResources({{resourceId, amount}});
}

bool CurrencyManager::Consume(const std::string& resourceId, int64_t amount) {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr) {
        Engine::Debug::LogError("CurrencyManager found no PavroSystem in the kit's systems: nothing of " +
                                resourceId + " can be consumed.");
        return false;
    }
    if (resourceId.empty()) {
        Engine::Debug::LogError(
            "CurrencyManager has no cash id outside the seven maps: nothing can be consumed.");
        return false;
    }
    const TembuPavro::Core::CostTable consumption{{resourceId, amount}};
    // The ledger's own test, asked before the ledger applies it (and logs a shortage itself).
    const bool taken = ledger->HaveEnoughResources(consumption);
    // Called even when the test failed, so that the ledger reports the shortage; the caller learns
    // the outcome from the earlier test.
    ledger->ConsumeResources(consumption);
    return taken;
}

void CurrencyManager::GrantCash(double amount) {
    // The fraction is dropped for each call separately, so two grants of 12.5 add 24 and not 25.
    Grant(CashCurrencyName(), TruncateCash(amount));
    OnCashAmountChange.Invoke(GetCash());
}
void CurrencyManager::GrantGem(int64_t amount) {
    Grant(GemId, amount);
    OnGemAmountChange.Invoke(GetGemAmount());
}
void CurrencyManager::GrantPlayerCoin(int64_t amount) {
    Grant(PlayerCoinId, amount);
    OnPlayerCoinAmountChange.Invoke(GetPlayerCoinAmount());
}
void CurrencyManager::GrantGatchaToken(int64_t amount) {
    Grant(GatchaTokenId, amount);
    OnGatchaTokenAmountChange.Invoke(GetGatchaTokenAmount());
}
void CurrencyManager::GrantEnergyCell(int64_t amount) {
    Grant(EnergyCellId, amount);
    OnEnergyCellAmountChange.Invoke(GetEnergyCellAmount());
}

bool CurrencyManager::ConsumeCash(double amount) {
    // Truncates as GrantCash does, so a price of 0.7 asks the ledger for 0.
    const bool taken = Consume(CashCurrencyName(), TruncateCash(amount));
    OnCashAmountChange.Invoke(GetCash());
    return taken;
}

bool CurrencyManager::ConsumeGem(int64_t amount) {
    const bool taken = Consume(GemId, amount);
    OnGemAmountChange.Invoke(GetGemAmount());
    // Runs whether or not the gems were taken, and after the change event, so listeners have
    // already been told the new balance.
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        ads->CheckIntervalAfterRW();
    }
    return taken;
}

bool CurrencyManager::ConsumePlayerCoin(int64_t amount) {
    // A shortage ends here, before the ledger is asked and without a change event, unlike cash and
    // gems. The balance compared is the clamped one, so an amount above 2,147,483,647 is refused
    // whatever the ledger holds.
    if (static_cast<int64_t>(GetPlayerCoinAmount()) < amount) {
        LogKitError("Player coin is not enough for this process");
        return false;
    }
    const bool taken = Consume(PlayerCoinId, amount);
    OnPlayerCoinAmountChange.Invoke(GetPlayerCoinAmount());
    return taken;
}

bool CurrencyManager::ConsumeGatchaToken(int64_t amount) {
    // Same early exit as for player coins: on a shortage listeners hear nothing and the ledger is
    // not called.
    if (static_cast<int64_t>(GetGatchaTokenAmount()) < amount) {
        LogKitError("Gatcha Token is not enough for this process");
        return false;
    }
    const bool taken = Consume(GatchaTokenId, amount);
    OnGatchaTokenAmountChange.Invoke(GetGatchaTokenAmount());
    return taken;
}

// Follows the gem path: no test up front, and the event and the ads check follow even a failed
// spend.
bool CurrencyManager::ConsumeEnergyCell(int64_t amount) {
    const bool taken = Consume(EnergyCellId, amount);
    OnEnergyCellAmountChange.Invoke(GetEnergyCellAmount());
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        ads->CheckIntervalAfterRW();
    }
    return taken;
}

// Raises change events although no balance moved, so a listener must not take one as proof of a
// grant or a spend.
void CurrencyManager::UpdateAllResourcesText() {
    OnCashAmountChange.Invoke(GetCash());
    OnGemAmountChange.Invoke(GetGemAmount());
    OnPlayerCoinAmountChange.Invoke(GetPlayerCoinAmount());
    OnEnergyCellAmountChange.Invoke(GetEnergyCellAmount());
}

}  // namespace QuorVella
