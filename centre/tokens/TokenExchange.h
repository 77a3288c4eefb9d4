#pragma once

#include "centre/CentreRunCounters.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CustomGameAnalyticsSystem;

namespace Engine {
class Transform;
}  // namespace Engine

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace QuorVella {
class SaveSystem;
class SceneSystem;
}  // namespace QuorVella

namespace Collectables {
class Token;
}  // namespace Collectables

namespace TokenAndMoneySystem {

class ITokenCollector;
class MoneyBale;

// The token exchange: a stack standing still in its trigger hands over its top token every 55 ms;
// each token jumps onto the exchange and turns into its moneyCount bills on the map's cash pile,
// which the exchange creates when it starts and keeps in the static MoneyBale. The exchange counts
// the day's earnings (TodayEarningMoney, the cash of the tokens exchanged since the day started,
// counted when a token leaves its stack) and, for the player's visit, his tokens per colour and
// the money they earned. While it is enabled every day start sets the day's earnings back to 0.
class TokenExchange final : public Engine::Behaviour {
    ENGINE_COMPONENT("TokenExchange")

public:
    static constexpr int64_t     TOKEN_EXCHANGE_DELAY = 55;  // ms between two tokens
    static constexpr float       TokenJumpTime = 0.6f;       // seconds from the stack to the exchange
    static constexpr const char* TokenExchangeAreaAvailableEvent = "TokenExchangeAreaAvailable";
    static constexpr const char* TokenExchangeTutorialId = "TokenExchangeTutorial";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Exchanges the collector's top token; completes 55 ms later while the token is still flying.
    Engine::Task<void> ExchangeTokenAsync(ITokenCollector* collector);
    // The player left: his visit is reported to analytics (tokens of each colour, money earned,
    // bills on the pile, cash in the wallet) and its counters start again from zero.
    void OnExitExchangeArea(ITokenCollector* collector);
    // Puts that many bills from the Money pool at moneyExitPoint onto the pile.
    void TransferMoney(int32_t moneyCount);
    void ChangeTodayEarningMoney(int32_t amount);

    static int32_t TodayEarningMoney() { return s_todayEarningMoney; }
    static void    set_TodayEarningMoney(int32_t value) { s_todayEarningMoney = value; }
    static void    ResetTodayEarningMoney() { s_todayEarningMoney = 0; }
    // The current map's cash pile; none before an exchange has started.
    static MoneyBale* MoneyBaleOfMap() { return s_moneyBale.get(); }
    // Tokens exchanged by every stack since the process started (the run's report).
    static int64_t TokensExchangedThisRun() {
        return QuorVella::CentreRunCounters::Current().tokensExchanged;
    }

    int32_t            RedTokenCount() const { return _redTokenCount; }
    int32_t            GreenTokenCount() const { return _greenTokenCount; }
    int32_t            BlueTokenCount() const { return _blueTokenCount; }
    int32_t            OrangeTokenCount() const { return _orangeTokenCount; }
    int32_t            TotalMoneyEarned() const { return _totalMoneyEarned; }
    const std::string& CurrentMapId() const { return _currentMapId; }
    const std::string& CurrentCashId() const { return _currentCashId; }

    Engine::Ref<Engine::Transform>              tokenPlace;           // where the tokens land
    Engine::Ref<Engine::Transform>              moneyExitPoint;       // where new bills appear
    float                                       layerSpacing = 0.1f;  // height of one layer of bills
    std::vector<Engine::Ref<Engine::Transform>> placements;           // the bill positions of one layer

private:
    // The collector is the one the token came from, or nullptr when it is gone.
    void Land(Collectables::Token* token, int32_t moneyCount, ITokenCollector* collector);
    ObjectPools::Poolable<Engine::Transform>* CashPool() const;

    static inline int32_t                    s_todayEarningMoney = 0;
    static inline std::shared_ptr<MoneyBale> s_moneyBale;

    std::string                                           _currentMapId;
    std::string                                           _currentCashId;
    int32_t                                               _redTokenCount = 0;
    int32_t                                               _greenTokenCount = 0;
    int32_t                                               _blueTokenCount = 0;
    int32_t                                               _orangeTokenCount = 0;
    int32_t                                               _totalMoneyEarned = 0;
    Engine::Ref<ObjectPools::Poolable<Engine::Transform>> _cashPool;
    MetaKit::CachedSystem<QuorVella::SceneSystem>         _sceneSystem;
    MetaKit::CachedSystem<QuorVella::SaveSystem>          _saveSystem;
    MetaKit::CachedSystem<CustomGameAnalyticsSystem>      _analyticsSystem;
    std::weak_ptr<MoneyBale>                              _ownMoneyBale;  // the pile this exchange made
    Engine::SignalToken                                   _dayStartToken{};
    bool                                                  _onDayStart = false;  // attached to the day start
};

}  // namespace TokenAndMoneySystem
