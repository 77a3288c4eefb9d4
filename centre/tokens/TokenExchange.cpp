/*
 * Cashes in tokens from a collector's stack as bills on the map's money pile. ExchangeTokenAsync
 * takes one token, books its earnings, counters and expected bills at once, starts its jump and
 * finishes after a short pause; the end of the jump calls Land, which lays the bills through
 * TransferMoney and releases the token. The books therefore run ahead of the visible bills by one
 * jump. The pile and the day's earnings are static and so shared, while the colour counts belong
 * to one exchange until OnExitExchangeArea clears them. Start has to make the pile before bills
 * can be laid.
 */
#include "centre/tokens/TokenExchange.h"

#include "centre/tokens/ITokenCollector.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/Token.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "progression/DayNightCycle.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialSteps.h"

#include <optional>

namespace TokenAndMoneySystem {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

ENGINE_REGISTER_COMPONENT(TokenExchange);

namespace {

// The progress kind of one exchanged token of the pool, or none for a pool without one.
std::optional<AchievementProgressionType> CashOutKind(PoolType pool) {
    switch (pool) {
    case PoolType::RedJeton:
        return AchievementProgressionType::CashOutRedToken;
    case PoolType::GreenJeton:
        return AchievementProgressionType::CashOutGreenToken;
    case PoolType::BlueJeton:
        return AchievementProgressionType::CashOutBlueToken;
    case PoolType::OrangeJeton:
        return AchievementProgressionType::CashOutOrangeToken;
    // Tokens of other pools, PurpleJeton among them, report no cash-out progress, yet their money
    // is counted like that of the rest.
    default:
        return std::nullopt;
    }
}

}  // namespace

void TokenExchange::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("tokenPlace", tokenPlace);
    fields.Field("moneyExitPoint", moneyExitPoint);
    fields.Field("layerSpacing", layerSpacing);
    fields.Field("placements", placements);
}

void TokenExchange::Awake() {
    const General::GameManager* const host = General::GameManager::Instance();
    if (PoolManager* const pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr) {
        _cashPool = pools->AccessPoolWithType<Engine::Transform>(PoolType::Money);
    }
}

void TokenExchange::Start() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(TokenExchangeAreaAvailableEvent, transform());
    }
    // Replaces whatever pile an earlier exchange left in the static, so from here on TransferMoney
    // lays its bills on this one.
    s_moneyBale = std::make_shared<MoneyBale>(placements, layerSpacing, _saveSystem.Get());
    // Held weakly: the exchange only has to recognise its own pile in OnDestroy, not keep it
    // alive.
    _ownMoneyBale = s_moneyBale;
    if (const std::shared_ptr<QuorVella::SceneSystem> scenes = _sceneSystem.Get()) {
        _currentMapId = scenes->CurrentSceneId();
        _currentCashId = scenes->SceneCashName().value_or("");
    }
    Quorvella::Tutorial::AnnounceTarget(TokenExchangeTutorialId, transform());
}

void TokenExchange::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice, which would overwrite the first
    // subscription's token and leave that handler attached.
    if (!_onDayStart) {
        _dayStartToken = QuorVella::DayNightCycle::OnDayStart.Subscribe([]() { ResetTodayEarningMoney(); });
        _onDayStart = true;
    }
}

void TokenExchange::OnDisable() {
    s_todayEarningMoney = 0;
    if (_onDayStart) {
        QuorVella::DayNightCycle::OnDayStart.Unsubscribe(_dayStartToken);
        _onDayStart = false;
    }
}

void TokenExchange::OnDestroy() {
    // The pile belongs to this map; a later scene's exchange makes its own, which stays.
    if (s_moneyBale != nullptr && s_moneyBale == _ownMoneyBale.lock()) {
        s_moneyBale.reset();
    }
}

ObjectPools::Poolable<Engine::Transform>* TokenExchange::CashPool() const {
    ObjectPools::Poolable<Engine::Transform>* const pool = _cashPool.Get();
    return pool != nullptr && pool->Pool != nullptr ? pool : nullptr;
}

void TokenExchange::ChangeTodayEarningMoney(int32_t amount) {
    s_todayEarningMoney += amount;
    _totalMoneyEarned += amount;
}

Engine::Task<void> TokenExchange::ExchangeTokenAsync(ITokenCollector* collector) {
    // With no collector or no token the task ends at once, without the pause, so a caller that
    // loops has to check for tokens itself.
    Token* const token = collector != nullptr ? collector->GetLastToken() : nullptr;
    if (token == nullptr) {
        co_return;
    }
    Engine::Transform* const moving = token->transform();
    // Has to come before the new tweens below, which it would otherwise stop as well.
    Tweening::Tweens::Kill(moving);  // the pick-up jump, when it has not ended yet
    moving->SetParent(nullptr, true);
    // Only the player's tokens enter the colour counts; the achievement and run counters below
    // take the helpers' tokens too.
    if (collector->IsPlayer()) {
        switch (token->poolType) {
        case PoolType::RedJeton:
            ++_redTokenCount;
            break;
        case PoolType::GreenJeton:
            ++_greenTokenCount;
            break;
        case PoolType::BlueJeton:
            ++_blueTokenCount;
            break;
        case PoolType::OrangeJeton:
            ++_orangeTokenCount;
            break;
        default:
            break;
        }
    }
    if (const std::optional<AchievementProgressionType> cashOut = CashOutKind(token->poolType)) {
        Managers::AchievementManager::Report(*cashOut, 1);
    }
    // Copied now because the landing needs it 0.6 s later, when the token may be gone.
    const int32_t moneyCount = token->moneyCount;
    ChangeTodayEarningMoney(moneyCount * MoneyBale::CashPerBill);
    ++QuorVella::CentreRunCounters::Current().tokensExchanged;
    if (!collector->IsPlayer()) {
        ++QuorVella::CentreRunCounters::Current().helperTokensExchanged;
    }
    // The earnings are counted now, so the bills are counted on the saved pile now as well.
    if (s_moneyBale != nullptr) {
        s_moneyBale->ExpectMoney(moneyCount);
    }

    const Engine::Transform* const place = tokenPlace.Get();
    const glm::vec3                target = place != nullptr ? place->position() : transform()->position();
    // A taller stack gives a higher jump: an amount of 1 gives 1.5, an amount of 11 gives 10 *
    // 0.05 + 1.5 = 2.0.
    const float jumpPower = static_cast<float>(collector->GetStorageAmount() - 1) * 0.05f + 1.5f;
    // The jump outlasts this call, so its callback holds handles instead of plain pointers. If the
    // exchange is gone by then, nothing lands; if only the token or the collector is gone, Land
    // gets nullptr for it and still lays the bills.
    const Engine::Ref<TokenExchange> self(this);
    const Engine::Ref<Token>         tokenRef(token);
    // The collector may go before the token lands: it is held by its component's handle.
    const Engine::Ref<Engine::Component> collectorRef(dynamic_cast<Engine::Component*>(collector));
    Tweening::DORotate(moving, glm::vec3(90, 0, 90), TokenJumpTime);
    // With one token every 55 ms and a flight of 0.6 s, about eleven can be in the air at once, so
    // what a landing needs travels in its callback and not in fields of the exchange.
    Tweening::DOJump(moving, target, jumpPower, 1, TokenJumpTime)
        .OnComplete([self, tokenRef, moneyCount, collectorRef]() {
            if (TokenExchange* const exchange = self.Get()) {
                Engine::Component* const owner = collectorRef.Get();
                exchange->Land(tokenRef.Get(), moneyCount,
                               owner != nullptr ? dynamic_cast<ITokenCollector*>(owner) : nullptr);
            }
        });

    // The pause ends with the exchange: a wait no token can cancel would be left on the scheduler
    // when a run stops mid-exchange, its frame never freed.
    Engine::Task<void> pause = Engine::Delay(TOKEN_EXCHANGE_DELAY, destroyCancellationToken());
    co_await Engine::Owned(this, pause);
}

void TokenExchange::Land(Token* token, int32_t moneyCount, ITokenCollector* collector) {
    // The bills come first and do not depend on the token, so money already booked reaches the
    // pile even when the token is gone.
    TransferMoney(moneyCount);
    if (token != nullptr) {
        token->gameObject()->SetActive(false);
        token->Release();
    }
    if (collector != nullptr) {
        collector->CheckTutorials();
    }
}

void TokenExchange::TransferMoney(int32_t moneyCount) {
    ObjectPools::Poolable<Engine::Transform>* const pool = CashPool();
    if (s_moneyBale == nullptr) {
        return;
    }
    const Engine::Transform* const exit = moneyExitPoint.Get();
    const glm::vec3                from = exit != nullptr ? exit->position() : transform()->position();
    for (int32_t i = 0; i < moneyCount; ++i) {
        Engine::Transform* const bill = pool != nullptr ? pool->Pool->Get() : nullptr;
        if (bill != nullptr) {
            bill->set_position(from);
            bill->gameObject()->SetActive(true);
        }
        // Called once per bill even when there is no bill object, so the additions match the
        // number announced through ExpectMoney.
        s_moneyBale->AddMoney(bill);
    }
}

void TokenExchange::OnExitExchangeArea(ITokenCollector* collector) {
    if (collector == nullptr || !collector->IsPlayer()) {
        return;
    }
    // Tokens still in flight are in these numbers, because they were counted as they left the
    // stack.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = _analyticsSystem.Get()) {
        const QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
        analytics->TokenCashout(_redTokenCount, _greenTokenCount, _blueTokenCount, _orangeTokenCount,
                                _totalMoneyEarned, s_moneyBale != nullptr ? s_moneyBale->ItemCount() : 0,
                                wallet != nullptr ? wallet->GetCash() : 0, _currentMapId, _currentCashId,
                                QuorVella::DayNightCycle::DayCounter, CustomGameAnalyticsSystem::DayState());
    }
    // Cleared even without an analytics service; otherwise the next report would include this
    // visit.
    _redTokenCount = 0;
    _greenTokenCount = 0;
    _blueTokenCount = 0;
    _orangeTokenCount = 0;
    _totalMoneyEarned = 0;
}

}  // namespace TokenAndMoneySystem
