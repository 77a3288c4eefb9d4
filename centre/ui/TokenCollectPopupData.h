#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace Quorvella::UI {

// Why the lost-earnings popup offers floor cash: the tokens left when the game last went to the
// background (offered at the next start), or the tokens left behind on leaving for another map.
enum class TokenCollectPopupType : int32_t { LostEarnings = 0, LeaveBehind = 1 };

// "LostEarnings" / "LeaveBehind": the name the device preferences are keyed by.
const char* TokenCollectPopupTypeName(TokenCollectPopupType type);

// The header and description the popup shows for one type (scene data).
struct TokenCollectPopupData {
    TokenCollectPopupType           tokenCollectPopupType = TokenCollectPopupType::LostEarnings;
    Engine::Ref<Engine::GameObject> header;
    Engine::Ref<Engine::GameObject> description;

    void Reflect(Engine::Fields& fields);
};

// The rewarded views one popup type has left, and when its lock ends (UTC; the minimum date while
// no lock runs).
struct AdViewData {
    int32_t          remainingAdViews = 0;
    Engine::DateTime ADResetTime = Engine::DateTime::MinValue;
};

}  // namespace Quorvella::UI
