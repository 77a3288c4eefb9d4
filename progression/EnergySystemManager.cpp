#include "progression/EnergySystemManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "progression/IEnergyUser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergySystemManager);

void EnergySystemManager::Reflect(Engine::Fields& /*fields*/) {}

void EnergySystemManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    _allUsers.clear();
    CompleteInitialization();
}

void EnergySystemManager::ReleaseSystem() {
    Release();
}

void EnergySystemManager::OnDestroy() {
    Release();
}

void EnergySystemManager::Release() {
    if (_isReleased) {
        return;
    }
    _isReleased = true;
    for (User& entry : _allUsers) {
        if (IEnergyUser* const user = entry.user.Get()) {
            user->OnCanUseEnergyStateUpdate().Unsubscribe(entry.stateToken);
        }
    }
    _allUsers.clear();
}

void EnergySystemManager::OnEvent(std::string_view /*eventType*/, const std::any& /*eventData*/) {}

int32_t EnergySystemManager::TurnToServerValue(float value) {
    return static_cast<int32_t>(value * static_cast<float>(MULTIPLY_VALUE));
}

float EnergySystemManager::TurnToLocalValue(int32_t value) {
    return static_cast<float>(value / MULTIPLY_VALUE);
}

std::string EnergySystemManager::EnergyIdOfMapName(std::string_view mapName) {
    std::string id;
    id.reserve(mapName.size() + 7);
    for (const char c : mapName) {
        id += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    id += "_energy";
    return id;
}

int32_t EnergySystemManager::UserCount() const {
    int32_t count = 0;
    for (const User& entry : _allUsers) {
        count += entry.user ? 1 : 0;
    }
    return count;
}

void EnergySystemManager::AddUser(IEnergyUser* user, bool /*isNewUser*/) {
    if (user == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'user')");
    }
    if (dynamic_cast<const Engine::Object*>(user) == nullptr) {
        throw Engine::ArgumentException(
            "An energy user must be a scene component, so that the manager notices when it is destroyed.");
    }
    DropDeadUsers();
    for (const User& entry : _allUsers) {
        if (entry.user.Get() == user) {
            throw Engine::ArgumentException(UserAlreadyAddedMessage);
        }
    }
    User entry;
    entry.user.Reset(user);
    entry.stateToken = user->OnCanUseEnergyStateUpdate().Subscribe(
        [this](IEnergyUser* changed) { OnUserStateChange(changed); }, LifetimeToken());
    _allUsers.push_back(entry);
}

void EnergySystemManager::OnUserStateChange(IEnergyUser* /*user*/) {}

void EnergySystemManager::DropDeadUsers() {
    std::erase_if(_allUsers, [](const User& entry) { return !entry.user; });
}

}  // namespace QuorVella
