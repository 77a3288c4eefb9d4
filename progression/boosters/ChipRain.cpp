/*
 * Runs a booster that drops pooled tokens around the player one by one. The number of opened zones
 * in the map's saved data selects both its look and the token colours. Being taken hides the model
 * and starts StartRain, which calls DropToken at fixed intervals and finally puts the booster into
 * its Destroy state. DropToken takes a token from its colour's pool, places it on a spot found
 * free by a physics test, and reports a missing pool or player by throwing.
 */
#include "progression/boosters/ChipRain.h"

#include "centre/CentreRunCounters.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokensBeginningOfMaps.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/boosters/BoosterUIController.h"

#include <algorithm>

namespace Boosters {

using Collectables::Token;

ENGINE_REGISTER_COMPONENT(ChipRain);

namespace {

const General::GameManager* Host() {
    return General::GameManager::Instance();
}

void PlayRainSound() {
    const General::GameManager* const host = Host();
    if (auto* const sounds =
            host != nullptr ? host->GetSystem<Quorvella::Systems::Sound::SoundManager>() : nullptr) {
        sounds->PlaySound(ChipRain::RainSound, 0.05f);
    }
}

const Engine::Transform* PlayerTransform() {
    const General::GameManager* const host = Host();
    const auto* const                 player = host != nullptr ? host->PlayerController.Get() : nullptr;
    return player != nullptr ? player->transform() : nullptr;
}

}  // namespace

void ChipRain::ChipRainData::Reflect(Engine::Fields& fields) {
    fields.Field("ChipRainMesh", ChipRainMesh);
    fields.Field("MeshIcon", MeshIcon);
}

void ChipRain::Reflect(Engine::Fields& fields) {
    Booster::Reflect(fields);
    fields.Field("minRainTokenAmount", minRainTokenAmount);
    fields.Field("datas", datas);
    fields.Field("meshFilter", meshFilter);
}

void ChipRain::Awake() {
    Booster::Awake();
    Initialize();
}

// Gives PopupIcon a record to read before Start has chosen one by zone. The pointer refers into
// datas, so resizing that vector afterwards would leave it dangling.
void ChipRain::Initialize() {
    _isInitialized = true;
    _currentData = datas.empty() ? nullptr : &datas.front();
}

void ChipRain::Start() {
    // The mesh is chosen before the model is shown, so the model doesn't appear with another
    // zone's look.
    SetChipRain();
    if (Engine::GameObject* const shown = model.Get()) {
        shown->SetActive(true);
    }
    Booster::Start();
}

std::shared_ptr<Engine::Sprite> ChipRain::PopupIcon() const {
    return _currentData != nullptr ? _currentData->MeshIcon : nullptr;
}

QuorVella::SavedData* ChipRain::MapDocument() const {
    const MetaKit::MetaKitCoordinator* const     coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    return saves != nullptr ? saves->MapSavedData() : nullptr;
}

// Goes through the same saved document as the zone count, so both numbers describe the current
// map.
int32_t ChipRain::CurrentMachineCountInMap() const {
    return TokenAndMoneySystem::TokensBeginningOfMaps::CurrentMachineCountInMap(MapDocument());
}

// Without a saved document the count is 0, which selects the first look in SetChipRain but all
// four colours in ColoursFor.
int32_t ChipRain::OpenedZoneCountInMap() const {
    QuorVella::SavedData* const document = MapDocument();
    return document != nullptr
               ? document->GetCount(OpenedZoneCountInMapKey, 0, 0, QuorVella::SavedData::CounterLimit)
               : 0;
}

void ChipRain::SetChipRain() {
    // Must come first: with no records, size() - 1 below would wrap around to a huge index.
    if (datas.empty()) {
        return;
    }
    // A map with more zones than records keeps the look of the last one.
    const int32_t zones = OpenedZoneCountInMap();
    // Zones count from 1 and records from 0. With three records, 2 zones give index 1, 0 zones are
    // raised to index 0, and 7 zones are capped at index 2.
    const size_t  index = std::min(static_cast<size_t>(std::max(zones - 1, 0)), datas.size() - 1);
    _currentData = &datas[index];
    if (Engine::MeshFilter* const filter = meshFilter.Get()) {
        filter->set_sharedMesh(_currentData->ChipRainMesh);
    }
}

void ChipRain::WhenActivated() {
    // Zones may have been opened since Start, so the look is chosen again before the base class
    // activates the booster.
    SetChipRain();
    Booster::WhenActivated();
}

void ChipRain::WhenTaken(Engine::Transform* parentTransform) {
    Booster::WhenTaken(parentTransform);
    // Nothing awaits the rain. It runs on by itself and ends the booster, so the object must stay
    // alive while only its model and trigger are switched off below.
    StartRain(CalculateRainAmount()).Forget();
    if (Engine::GameObject* const shown = model.Get()) {
        shown->SetActive(false);
    }
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        trigger->set_enabled(false);
    }
}

void ChipRain::OnPlayerStayHandler() {
    Booster::OnPlayerStayHandler();
    const General::GameManager* const host = Host();
    BoosterUIController* const hud = host != nullptr ? host->GetSystem<BoosterUIController>() : nullptr;
    if (hud != nullptr) {
        // Without a player controller the target is null, and the offer is shown all the same.
        hud->ShowBoosterPopUp(this,
                              _playerController.Get() != nullptr ? _playerController->transform() : nullptr);
    }
}

// The lists are static, so the returned reference stays valid across the waits in StartRain.
// Counts from 1 to 3 give two neighbouring colours; 0 and anything above 3 give all four.
const std::vector<ChipRain::PoolType>& ChipRain::ColoursFor(int32_t openedZones) {
    static const std::vector<PoolType> one{PoolType::RedJeton, PoolType::GreenJeton};
    static const std::vector<PoolType> two{PoolType::GreenJeton, PoolType::BlueJeton};
    static const std::vector<PoolType> three{PoolType::BlueJeton, PoolType::OrangeJeton};
    static const std::vector<PoolType> every{PoolType::RedJeton, PoolType::GreenJeton, PoolType::BlueJeton,
                                             PoolType::OrangeJeton};
    switch (openedZones) {
    case 1:
        return one;
    case 2:
        return two;
    case 3:
        return three;
    default:
        return every;
    }
}

Engine::Task<void> ChipRain::StartRain(int32_t amount) {
    Initialize();
    // The configured minimum is a floor: with a minimum of 50, an amount of 20 still drops 50
    // tokens.
    const int32_t total = std::max(amount, minRainTokenAmount);
    try {
        PlayRainSound();
        // Read once before the loop, so a zone opened during the rain doesn't change its colours.
        const std::vector<PoolType>& colours = ColoursFor(OpenedZoneCountInMap());
        for (int32_t i = 0; i < total; ++i) {
            // The upper bound is excluded, so two colours give 0 or 1 and the pick is a valid
            // index.
            const int32_t pick = Engine::Random::Range(0, static_cast<int>(colours.size()));
            DropToken(colours[static_cast<size_t>(pick)]);
            // Tied to the booster's destroy token, so the wait is cancelled when the booster is
            // destroyed.
            Engine::Task<void> wait = Engine::Delay(RainStepMs, destroyCancellationToken());
            co_await Engine::Owned(this, wait);
        }
    } catch (const Engine::OperationCanceledException&) {
        // Rethrowing leaves before the state change below, which must not run on a destroyed
        // booster. Other failures are logged and fall through to it, so a rain that breaks off
        // still ends its booster.
        throw;  // the booster went with its scene
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("The chip rain failed and ends: {}", error.what());
    }
    // The end of the rain, not a countdown, ends the booster; its kind then comes back.
    if (CurrentBoosterState() != BoosterState::Destroy) {
        SetBoosterState(BoosterState::Destroy);
    }
}

// Failure is thrown, not returned. Pool and player are both checked before Get, so a failed drop
// doesn't leave an unplaced token taken out of its pool.
bool ChipRain::DropToken(PoolType type) {
    ObjectPools::Poolable<Token>* const pool = GetTokenPool(type);
    if (pool == nullptr || pool->Pool == nullptr) {
        throw Engine::InvalidOperationException(fmt::format("the scene has no token pool of {}", type));
    }
    const Engine::Transform* const player = PlayerTransform();
    if (player == nullptr) {
        throw Engine::InvalidOperationException("the scene has no player to rain on");
    }
    Token* const token = pool->Pool->Get();
    token->transform()->set_position(
        GetRandomPosCloseToPlayer(glm::vec3(RainRadius, RainHeight, RainRadius), SpotRadius, player));
    token->transform()->set_rotation(GetRandomRotation());
    // Counted only once the token is in place, so failed drops don't enter the run's total.
    ++QuorVella::CentreRunCounters::Current().rainTokens;
    return true;
}

// Drops exact numbers, without the minimum or random colours of StartRain, and leaves the
// booster's state alone: 2 red and 3 blue give five tokens, one colour finished before the next.
// The dictionary is taken by value so that it lives through the waits.
Engine::Task<void> ChipRain::SpawnLastTokens(Engine::Dictionary<PoolType, int32_t> tokens) {
    PlayRainSound();
    for (const auto& [type, count] : tokens) {
        for (int32_t i = 0; i < count; ++i) {
            DropToken(type);
            Engine::Task<void> wait = Engine::Delay(DebugRainStepMs);
            co_await wait;
        }
    }
}

ObjectPools::Poolable<Token>* ChipRain::GetTokenPool(PoolType type) {
    const General::GameManager* const            host = Host();
    Quorvella::Systems::Pool::PoolManager* const pools =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Pool::PoolManager>() : nullptr;
    // A missing game manager or pool manager also ends as null, which DropToken turns into its
    // exception.
    return pools != nullptr ? pools->AccessPoolWithType<Token>(type) : nullptr;
}

glm::vec3 ChipRain::GetRandomPosCloseToPlayer(const glm::vec3& maxRanges, float radius,
                                              const Engine::Transform* player) {
    // Without a player the search centres on the world origin.
    const glm::vec3 centre = player != nullptr ? player->position() : glm::vec3(0);
    glm::vec3       candidate = centre;
    for (int32_t attempt = 0; attempt < SpotTries; ++attempt) {
        // The offsets on x and z are drawn independently, so the spots fill a square around the
        // player, not a circle.
        candidate = centre + glm::vec3(Engine::Random::Range(-maxRanges.x, maxRanges.x), 0,
                                       Engine::Random::Range(-maxRanges.z, maxRanges.z));
        if (CheckPos(candidate, radius)) {
            break;
        }
    }
    // After SpotTries failures the last candidate is used although it is occupied, so the search
    // is bounded and each token gets a place. The height is absolute, not relative to the player.
    return glm::vec3(candidate.x, RainHeight, candidate.z);
}

bool ChipRain::CheckPos(const glm::vec3& pos, float radius) {
    // The layer's mask, not its index: index 0 as a mask would match nothing and call every spot free.
    const int32_t defaultLayer = 1 << Engine::LayerMask::NameToLayer("Default");
    // Tests near SpotTestHeight, not at the height the token falls from. Only whether the hit
    // count is zero matters, so the buffer's contents are never read, but it needs at least one
    // slot to register a hit.
    return Engine::Physics::OverlapSphereNonAlloc(glm::vec3(pos.x, SpotTestHeight, pos.z), radius,
                                                  _hitColliders.data(),
                                                  static_cast<int>(_hitColliders.size()), defaultLayer) == 0;
}

glm::quat ChipRain::GetRandomRotation() {
    const glm::vec3 euler(Engine::Random::Range(-180.0f, 180.0f), Engine::Random::Range(-180.0f, 180.0f),
                          Engine::Random::Range(-180.0f, 180.0f));
    // The angles are drawn in degrees and converted, because glm builds a quaternion from radians.
    return glm::quat(glm::radians(euler));
}

}  // namespace Boosters
