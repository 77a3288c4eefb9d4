#pragma once

#include "centre/tokens/ICollector.h"
#include "centre/tokens/Storage.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>

namespace Collectables {
class Token;
}  // namespace Collectables

namespace TokenAndMoneySystem {

// A token stack: the player's or a helper robot's. It picks tokens up, holds them bottom first and
// hands them to the exchange from the top.
class ITokenCollector : public Quorvella::Interfaces::ICollector<Collectables::Token> {
public:
    using TokenStack = Quorvella::Core::Storage<Engine::Ref<Collectables::Token>>;

    virtual Engine::Signal<>&     OnItemAmountChange() = 0;           // a token was added or taken
    virtual Engine::Signal<>&     OnTokenBagEmpty() = 0;              // an exchange loop ended empty
    virtual Engine::Signal<>&     OnCapacityUpdate() = 0;             // the capacity changed
    virtual Engine::Signal<bool>& OnInteractTokenExchangeArea() = 0;  // entered (true) or left

    virtual TokenStack& TokenStorage() = 0;
    virtual bool        IsWaiting() const = 0;
    virtual bool        IsPlayer() const = 0;
    virtual bool        CanCollectToken() const = 0;
    virtual int32_t     GetStorageAmount() const = 0;
    virtual bool        HasItem() const = 0;
    virtual bool        HasSpace() const = 0;
    virtual void        ChangeMaxCapacity(int32_t capacity) = 0;
    virtual void        AdjustStackCapacity(int32_t amount) = 0;
    virtual void        SetCanCollectToken(bool canCollect) = 0;
    // Removes and returns the top token (nullptr when empty); valid within the current call.
    virtual Collectables::Token* GetLastToken() = 0;
    virtual Collectables::Token* GetToken(int32_t index) = 0;
    virtual void                 TryToExchangeToken() = 0;
    // After one of its tokens landed at the exchange: the player's emptied stack completes the
    // token-exchange tutorial.
    virtual void CheckTutorials() = 0;
};

}  // namespace TokenAndMoneySystem
