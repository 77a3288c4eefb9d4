/*
 * Keeps a register of the tokens lying on the floor, fed by the drop and collect events, and saves
 * their value when the application pauses. InitializeSystem makes the storage, reads the map id
 * and joins the event bus; until then the lookups give nullptr or 0. The flag _isRegistered on a
 * token mirrors its place in the storage, so the two have to change together. The daily reward's
 * OnInitialize leads to the saved value being read back and, if it is large enough, offered in a
 * popup as lost earnings.
 */
#include "centre/tokens/TokenManager.h"

#include "centre/tokens/Token.h"
#include "centre/ui/TokenCollectPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "tutorials/TutorialSteps.h"

#include <array>
#include <utility>

namespace QuorVella {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolType;

ENGINE_REGISTER_COMPONENT(TokenManager);

void TokenManager::Awake() {
    auto* const dailyReward = Engine::FindObjectOfType<Quorvella::DailyReward::DailyRewardSystem>(true);
    if (dailyReward == nullptr) {
        return;
    }
    // The daily reward outlives its decision only briefly, and this registry may go first.
    dailyReward->OnInitialize.Subscribe([self = Engine::Ref<TokenManager>(this)] {
        if (TokenManager* const registry = self.Get()) {
            registry->ShouldTriggerTokenCollectPopupForLastTokens();
        }
    });
}

void TokenManager::InitializeSystem() {
    // A second run would replace the storage and lose its entries while the flags of those tokens
    // still said registered.
    if (_isInitialized) {
        return;
    }
    _tokens = std::make_unique<Quorvella::Core::Storage<Engine::Ref<Token>>>(Capacity);
    if (const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get()) {
        _centerId = scenes->CurrentSceneId();
    } else {
        Engine::Debug::LogWarning(
            "TokenManager found no SceneSystem; the floor's value is saved without a map id.");
    }
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(Token::TokenDroppedEvent, this);
        bus->AddListener(Token::TokenCollectedEvent, this);
        _listening = true;
    } else {
        Engine::Debug::LogError("TokenManager found no event bus; no token will be registered.");
    }
    CompleteInitialization();
}

void TokenManager::OnDestroy() {
    if (!_listening) {
        return;
    }
    _listening = false;
    // The bus was handed this object itself, so both entries have to go before the object does.
    if (EventManager* const bus = EventManager::Instance()) {
        for (const char* eventType : {Token::TokenDroppedEvent, Token::TokenCollectedEvent}) {
            if (bus->HasEvent(eventType)) {
                bus->RemoveListener(eventType, this);
            }
        }
    }
}

void TokenManager::OnApplicationPause(bool paused) {
    // Without the _isInitialized test, a pause during start-up would save a value of 0, as there
    // is no storage to sum yet.
    if (paused && _isInitialized) {
        SaveLastTokensTotalValue();
    }
}

Token* TokenManager::TokenOf(const std::any& eventData) {
    // The pointer form of any_cast gives nullptr for another type instead of throwing. The payload
    // has to be exactly a Token*; a const or derived pointer does not match.
    Token* const* const token = std::any_cast<Token*>(&eventData);
    return token != nullptr ? *token : nullptr;
}

void TokenManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    Token* const token = TokenOf(eventData);
    if (token == nullptr) {
        Engine::Debug::LogWarningFormat("TokenManager: \"{}\" carries no Token; ignored.", eventType);
        return;
    }
    if (eventType == Token::TokenDroppedEvent) {
        AddToStorageToken(token);
    } else if (eventType == Token::TokenCollectedEvent) {
        // The count from before the removal tells a floor that has just been emptied from one that
        // was empty already: going from 1 to 0 completes the tutorial, staying at 0 does not.
        const int32_t before = GetTokensCount();
        RemoveFromTokenStorage(token);
        if (before > 0) {
            CheckTutorials();
        }
    }
}

void TokenManager::CheckTutorials() {
    if (GetTokensCount() == 0) {
        Quorvella::Tutorial::CompleteSpecificTutorial(TokenCollectTutorialId);
    }
}

void TokenManager::AddToStorageToken(Token* token) {
    if (_tokens == nullptr || token == nullptr || token->_isRegistered) {
        return;
    }
    // The flag is set only when the storage took the token; a refused one stays unregistered, and
    // its collect event then removes nothing.
    if (_tokens->AddToStorage(Engine::Ref<Token>(token))) {
        token->_isRegistered = true;
    }
}

void TokenManager::RemoveFromTokenStorage(Token* token) {
    if (_tokens == nullptr || token == nullptr || !token->_isRegistered) {
        return;
    }
    token->_isRegistered = false;
    _tokens->RemoveItemFromStorage(Engine::Ref<Token>(token));
}

int32_t TokenManager::GetTokensCount() const {
    return _tokens != nullptr ? _tokens->GetStorageCount() : 0;
}

Token* TokenManager::GetRandomToken() const {
    return _tokens != nullptr ? _tokens->GetRandomItem().Get() : nullptr;
}

Token* TokenManager::GetTokenFromType(PoolType type) const {
    if (_tokens == nullptr) {
        return nullptr;
    }
    // The entries are handles, so one whose token is gone is skipped; the first match in storage
    // order wins.
    for (const Engine::Ref<Token>& ref : _tokens->GetStorageItemsList()) {
        Token* const token = ref.Get();
        if (token != nullptr && token->poolType == type) {
            return token;
        }
    }
    return nullptr;
}

int32_t TokenManager::GetLastTokensTotalValue() const {
    if (_tokens == nullptr || !_tokens->HasAnyItem()) {
        return 0;
    }
    static constexpr std::array<PoolType, 5> Colours{PoolType::RedJeton, PoolType::GreenJeton,
                                                     PoolType::BlueJeton, PoolType::OrangeJeton,
                                                     PoolType::PurpleJeton};
    // Both arrays run parallel to Colours; a token from a pool not listed there adds nothing to
    // the value.
    std::array<int32_t, Colours.size()>      counts{};
    std::array<Token*, Colours.size()>       first{};
    for (const Engine::Ref<Token>& ref : _tokens->GetStorageItemsList()) {
        Token* const token = ref.Get();
        if (token == nullptr) {
            continue;
        }
        for (size_t colour = 0; colour < Colours.size(); ++colour) {
            if (token->poolType == Colours[colour]) {
                ++counts[colour];
                if (first[colour] == nullptr) {
                    first[colour] = token;
                }
                break;
            }
        }
    }
    // The first token of a colour stands for all of that colour.
    int32_t value = 0;
    for (size_t colour = 0; colour < Colours.size(); ++colour) {
        if (first[colour] != nullptr) {
            // Three red tokens, the first with a moneyCount of 2, give 2 * 3 * 5 = 30; one green
            // token with a moneyCount of 4 adds 20, making 50.
            value += first[colour]->moneyCount * counts[colour] * 5;
        }
    }
    return value;
}

void TokenManager::RemoveAllTokenFromTokenStorage() {
    if (_tokens == nullptr) {
        return;
    }
    std::vector<Engine::Ref<Token>>& list = _tokens->GetStorageItemsList();
    // Runs backwards because each removal shrinks the list, which would make a forward loop skip
    // entries. The bounds test covers a list that has shrunk by more than one entry in a step.
    for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int32_t>(list.size())) {
            continue;
        }
        Token* const token = list[static_cast<size_t>(i)].Get();
        // Inactive tokens are passed over: they stay registered and are not released here.
        if (token == nullptr || !token->gameObject()->activeInHierarchy()) {
            continue;
        }
        // Unregistered before the release, so the token cannot come back into use with its flag
        // still set, which would make AddToStorageToken ignore its next drop.
        RemoveFromTokenStorage(token);
        token->gameObject()->SetActive(false);
        token->Release();
    }
}

std::string TokenManager::GetLastTokensTotalValueSaveId() const {
    // The map id leads the key, so maps with different ids keep separate amounts.
    return _centerId + LastTokensTotalValueSaveID;
}

void TokenManager::SaveLastTokensTotalValue() const {
    // An empty floor writes 0, which replaces an amount saved earlier.
    Engine::PlayerPrefs::SetInt(GetLastTokensTotalValueSaveId(), GetLastTokensTotalValue());
    Engine::PlayerPrefs::Save();
}

void TokenManager::ShouldTriggerTokenCollectPopupForLastTokens() {
    const std::string key = GetLastTokensTotalValueSaveId();
    const int32_t     value = Engine::PlayerPrefs::GetInt(key, 0);
    // An amount equal to the minimum shows nothing; a key never saved reads as 0.
    if (value <= Quorvella::UI::TokenCollectPopup::MinRequiredCashValue) {
        return;
    }
    const General::GameAssets* const  assets = General::GameAssets::Instance();
    Quorvella::UI::TokenCollectPopup* popup = assets != nullptr ? assets->tokenCollectPopup.Get() : nullptr;
    if (popup == nullptr) {
        popup = Engine::FindObjectOfType<Quorvella::UI::TokenCollectPopup>(true);
    }
    if (popup == nullptr) {
        Engine::Debug::LogError("TokenManager found no TokenCollectPopup in the scene; the lost earnings "
                                "stay saved for the next start.");
        return;
    }
    // The saved value stays: the next pause overwrites it with what then lies on the floor.
    popup->InitializeAndShowPopup(Quorvella::UI::TokenCollectPopupType::LostEarnings, value).Forget();
}

}  // namespace QuorVella
