/*
 * Fills one account card and passes its clicks on to the chooser. Initalize stores what the card
 * needs, sets the tags and button text that need no backend, then starts FillValuesAsync, which
 * reads the account first and the stored player document second and writes texts as each answer
 * arrives. Clicks take a separate path: OnUIEvent picks a handler by name, and the handlers report
 * to the chooser without waiting for the reads. Labels, tags, the image and the chooser are looked
 * up at each use and passed over when gone.
 */
#include "foundation/startup/SilentLoginUser.h"

#include "foundation/startup/SilentLoginUI.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/Session.h"

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace QuorVella {
namespace {

// The player document of the save system, whose "GamerRoadLevel" the card shows.
constexpr const char* PlayerCollection = "Player_Data";
constexpr const char* PlayerKey = "player";

// A currency missing from the wallet counts as 0: {"gem": 5} gives 5 for "gem" and 0 for
// "player_coin".
int64_t AmountOf(const std::map<std::string, int64_t>& wallet, const std::string& currency) {
    const auto found = wallet.find(currency);
    return found == wallet.end() ? 0 : found->second;
}

// The level the card shows for a stored gamer-road level: the next level from 1 on, else 1.
// A value that is not a whole number stops the card's filling.
int64_t LevelShown(const std::any& stored) {
    int64_t level = 0;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
    // matches the exact type only, so both integer widths have to be tried.
    if (const auto* small = std::any_cast<int32_t>(&stored)) {
        level = *small;
    } else if (const auto* large = std::any_cast<int64_t>(&stored)) {
        level = *large;
    } else {
        // Thrown inside FillValuesAsync before the level text is set, so level, date and time keep
        // their old texts while coins and gems are already written.
        throw Engine::FormatException("The stored GamerRoadLevel is not a whole number.");
    }
    // A stored 4 shows 5 and a stored 1 shows 2, while 0 and -3 both show 1.
    return level >= 1 ? level + 1 : 1;
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, std::string text) {
    if (Engine::TextLabel* const target = label.Get()) {
        target->set_text(std::move(text));
    }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(SilentLoginUser);

void SilentLoginUser::Reflect(Engine::Fields& fields) {
    fields.Field("backgroundImage", backgroundImage);
    fields.Field("baseBackgroundSprite", baseBackgroundSprite);
    fields.Field("selectedBackgroundSprite", selectedBackgroundSprite);
    fields.Field("deviceTag", deviceTag);
    fields.Field("cloudTag", cloudTag);
    fields.Field("levelText", levelText);
    fields.Field("playerCoinText", playerCoinText);
    fields.Field("gemText", gemText);
    fields.Field("dateText", dateText);
    fields.Field("timeText", timeText);
    fields.Field("buttonText", buttonText);
}

void SilentLoginUser::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnBackgroundClick") {
        OnBackgroundClick();
    } else if (method == "OnChooseClick") {
        OnChooseClick();
    } else {
        // Names are compared exactly, so a misspelled binding fails here at the click instead of
        // doing nothing.
        throw Engine::ArgumentException(fmt::format(
            "SilentLoginUser has no UI method '{}'; bind OnBackgroundClick or OnChooseClick.", method));
    }
}

void SilentLoginUser::Initalize(std::shared_ptr<MetaKit::BackendClient> client,
                                std::shared_ptr<MetaKit::Session> session, SilentLoginUI* chooser,
                                bool isCloud) {
    _client = std::move(client);
    _session = std::move(session);
    _chooser.Reset(chooser);
    _isCloud = isCloud;
    if (Engine::GameObject* const tag = deviceTag.Get()) {
        tag->SetActive(!isCloud);
    }
    if (Engine::GameObject* const tag = cloudTag.Get()) {
        tag->SetActive(isCloud);
    }
    SetText(buttonText, isCloud ? "RESTORE" : "KEEP");
    // Not awaited, so the card can be clicked while its values are still loading. The client and
    // session go in as shared pointers by value, which keeps both alive for the coroutine whatever
    // happens to the card's own members.
    FillValuesAsync(_client, _session, destroyCancellationToken()).Forget();
}

Engine::Task<void> SilentLoginUser::FillValuesAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                                    std::shared_ptr<MetaKit::Session>       session,
                                                    Engine::CancellationToken               token) {
    // Without a client or session the texts stay as they are; the tags and the button were already
    // set by Initalize.
    if (!client || !session) {
        co_return;
    }
    // Calls fail at once with a cancellation when the card is destroyed, so nothing below runs
    // after the card is gone.
    Engine::Task<MetaKit::ApiAccount> readAccount = client->GetAccountAsync(session, token);
    const MetaKit::ApiAccount         account = co_await Engine::Owned(this, readAccount);
    token.ThrowIfCancellationRequested();
    // Empty text is not valid JSON and would fail to parse, so it becomes an empty map and both
    // amounts show 0.
    const auto wallet = account.Wallet.empty()
                            ? std::map<std::string, int64_t>()
                            : MetaKit::Json::Parse<std::map<std::string, int64_t>>(account.Wallet);
    // Written before the second read starts, so a failure there still leaves the coins and gems on
    // the card.
    SetText(playerCoinText, std::to_string(AmountOf(wallet, "player_coin")));
    SetText(gemText, std::to_string(AmountOf(wallet, "gem")));

    // Stays 1 when there is no player document or it has no "GamerRoadLevel".
    int64_t                                           level = 1;
    Engine::Task<std::vector<MetaKit::StorageObject>> readPlayer = client->ReadStorageObjectsAsync(
        session, {MetaKit::StorageObjectId{PlayerCollection, PlayerKey, session->UserId()}}, token);
    const std::vector<MetaKit::StorageObject> objects = co_await Engine::Owned(this, readPlayer);
    // The second wait needs its own check, because the card may have been destroyed since the
    // first one.
    token.ThrowIfCancellationRequested();
    if (!objects.empty()) {
        const auto document = MetaKit::Json::ParseObject(objects.front().Value);
        if (const std::any* stored = document.Find("GamerRoadLevel")) {
            level = LevelShown(*stored);
        }
    }
    SetText(levelText, fmt::format("Lvl {0}", level));

    // Taken from the account read above, not from the player document. Converting once before
    // formatting keeps both texts on the same local day: 23:30 UTC in a zone two hours ahead shows
    // 01:30 with the next day's date.
    const Engine::DateTime changed = Engine::DateTime::Parse(account.User.UpdateTime).ToLocalTime();
    SetText(dateText, changed.ToString("dd.MM.yyyy"));
    SetText(timeText, changed.ToString("hh:mm tt"));
}

void SilentLoginUser::OnBackgroundClick() {
    ShowSelectedBackground();
    if (SilentLoginUI* const chooser = _chooser.Get()) {
        chooser->SelectSession(this);
    }
}

// Selects first and confirms second: confirming ends the chooser's wait, which yields the selected
// card's session, so the selection must already be in place.
void SilentLoginUser::OnChooseClick() {
    OnBackgroundClick();
    if (SilentLoginUI* const chooser = _chooser.Get()) {
        chooser->CompleteSelection();
    }
}

void SilentLoginUser::ShowBaseBackground() {
    if (Engine::Image* const image = backgroundImage.Get()) {
        image->set_sprite(baseBackgroundSprite);
    }
}

void SilentLoginUser::ShowSelectedBackground() {
    if (Engine::Image* const image = backgroundImage.Get()) {
        image->set_sprite(selectedBackgroundSprite);
    }
}

}  // namespace QuorVella
