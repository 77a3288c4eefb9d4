/*
 * Decides on load whether this map needs free red tokens and drops them around the object. Start
 * launches StartAsync, which takes the machine count from the map document through
 * CurrentMachineCountInMap. Fewer than two machines brings the starter tokens at once, while a
 * higher count waits, compares itself with the broken devices and asks HelpTokenCount how many
 * tokens close the cash gap. Both branches end in SpawnTokens, which needs the GameManager's
 * PoolManager and its RedJeton pool.
 */
#include "centre/tokens/TokensBeginningOfMaps.h"

#include "centre/tokens/Token.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "tutorials/TutorialSteps.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace TokenAndMoneySystem {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

ENGINE_REGISTER_COMPONENT(TokensBeginningOfMaps);

namespace {

// Squeezes a 64-bit count into 0..INT32_MAX before the cast, so -3 becomes 0 and an oversized
// value becomes INT32_MAX instead of wrapping.
int32_t ClampedCount(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

}  // namespace

void TokensBeginningOfMaps::Start() {
    StartAsync().Forget();
}

int32_t TokensBeginningOfMaps::CurrentMachineCountInMap() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    return CurrentMachineCountInMap(saves != nullptr ? saves->MapSavedData() : nullptr);
}

int32_t TokensBeginningOfMaps::CurrentMachineCountInMap(QuorVella::SavedData* document) {
    if (document == nullptr) {
        return 0;
    }
    // The current key wins whenever it is present; the older keys below are read only without it,
    // so the migration runs once per document.
    if (const std::optional<int64_t> current = document->FindWholeNumber(CurrentOpenedMachineCountKey)) {
        const int32_t count = ClampedCount(*current);
        if (count != *current) {
            // A stored value outside the range is corrected in the document too, so later readers
            // see the same number that is returned here.
            document->SetData(CurrentOpenedMachineCountKey, QuorVella::SaveValue(count));
        }
        return count;
    }
    // Read as counts, so the sum below stays far inside 64 bits whatever a damaged save holds.
    const QuorVella::SavedData& saved = *document;
    int64_t                     count = 0;
    if (const std::optional<int32_t> opened =
            saved.FindCount(OpenedMachineCountKey, 0, QuorVella::SavedData::CounterLimit)) {
        const std::optional<int32_t> prestige =
            saved.FindCount(PrestigeLevelKey, 0, QuorVella::SavedData::CounterLimit);
        // Without a prestige level the map's count is the opened count plus one: 4 gives 5. With
        // prestige 1 and 30 opened it is 30 + 1 - 26 = 5.
        if (!prestige.has_value()) {
            count = int64_t{*opened} + 1;
        } else if (*prestige >= 1) {
            // Each prestige reset the map's 26 machines; a count that went below zero means none.
            count = int64_t{*opened} + *prestige - 26 * int64_t{*prestige};
        }
    }
    const int32_t result = ClampedCount(count);
    document->SetData(CurrentOpenedMachineCountKey, QuorVella::SaveValue(result));
    return result;
}

Engine::Task<void> TokensBeginningOfMaps::StartAsync() {
    const int32_t count = CurrentMachineCountInMap();
    if (count < 2) {
        SpawnTokens(BeginningTokenAmount);
        Quorvella::Tutorial::AnnounceTarget(TokenCollectTutorialId, transform());
        co_return;
    }
    Engine::Task<void> wait = Engine::Delay(HelpDelayMs, destroyCancellationToken());
    // The count was read before this wait, the broken devices and the wallet are read after it.
    // The destroy token ends the wait together with the object.
    co_await Engine::Owned(this, wait);
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // Help comes only if the broken devices equal the whole count, so one working machine is
    // enough to earn without it. The empty check guarantees a cost for GetSmallestRepairValue to
    // choose from.
    if (host == nullptr || wallet == nullptr || count != host->BrokenDeviceCount ||
        host->BrokenDevicesRepairCosts.empty()) {
        co_return;
    }
    const float cheapest = host->GetSmallestRepairValue();
    if (wallet->HasEnoughCash(cheapest, true)) {
        co_return;
    }
    SpawnTokens(HelpTokenCount(cheapest, wallet->GetCash()));
}

// Cost 100 and cash 35 give 65 / 20 + 1 = 4 tokens. The added one covers both the remainder of the
// division and the fraction cut from the cost. The caller has already ruled out a wallet that can
// pay.
int32_t TokensBeginningOfMaps::HelpTokenCount(float repairCost, int32_t cash) {
    return (static_cast<int32_t>(repairCost) - cash) / CashPerHelpToken + 1;
}

void TokensBeginningOfMaps::SpawnTokens(int32_t amount) {
    const General::GameManager* const   host = General::GameManager::Instance();
    PoolManager* const                  pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
    ObjectPools::Poolable<Token>* const pool =
        pools != nullptr ? pools->AccessPoolWithType<Token>(PoolType::RedJeton) : nullptr;
    if (pool == nullptr || pool->Pool == nullptr) {
        Engine::Debug::LogError("TokensBeginningOfMaps found no RedJeton token pool; no token falls.");
        return;
    }
    const glm::vec3 origin = transform()->position();
    // An amount of zero or less drops nothing. Tokens keep this object's height and scatter up to
    // 1.75 along x and 2 along z.
    for (int32_t i = 0; i < amount; ++i) {
        Token* const token = pool->Pool->Get();
        const float  x = Engine::Random::Range(-1.75f, 1.75f);
        const float  z = Engine::Random::Range(-2.0f, 2.0f);
        token->transform()->set_position(origin + glm::vec3(x, 0, z));
    }
}

glm::vec3 TokensBeginningOfMaps::GetRandomVec(float xRange, float yRange, float zRange) {
    return glm::vec3(Engine::Random::Range(-xRange, xRange), yRange, Engine::Random::Range(-zRange, zRange));
}

}  // namespace TokenAndMoneySystem
