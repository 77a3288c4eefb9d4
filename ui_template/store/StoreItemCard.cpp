/*
 * Implements the behaviour common to the shop's cards: showing an item, starting its purchase and
 * sliding into place. Setup has to come before Populate, which looks pictures up in the table
 * Setup builds and logs through the logger it keeps. Populate may then run many times, and the buy
 * button always acts on the item stored last. Derived cards add their parts through hooks that
 * Populate calls in a fixed order.
 */
#include "ui_template/store/StoreItemCard.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/ILogger.h"
#include "platform/tween/TransformShortcuts.h"
#include "ui_template/store/AbstractStoreItemsManager.h"

#include <utility>

#include <fmt/format.h>

namespace Lirra::UI::Template {

namespace {

constexpr const char* CoinsCurrency = "coins";
constexpr const char* SpriteIdProperty = "sprite_id";

}  // namespace

void IStoreItemCard::SpriteIdPair::Reflect(Engine::Fields& fields) {
    fields.Field("SpriteId", SpriteId);
    fields.Field("Sprite", Sprite);
}

void StoreItemCard::Reflect(Engine::Fields& fields) {
    fields.Field("_contentRectTransfrom", _contentRectTransfrom);
    fields.Field("_mainIcon", _mainIcon);
    fields.Field("_coins", _coins);
    fields.Field("_price", _price);
    fields.Field("_buybutton", _buybutton);
    fields.Field("_sprites", _sprites);
}

AbstractStoreItemsManager* StoreItemCard::StoreManager() const {
    // The reference is kept as a plain Behaviour, so the manager type is recovered by a cast; an
    // empty reference gives null, which the buy listener checks.
    return dynamic_cast<AbstractStoreItemsManager*>(_storeManager.Get());
}

// Both the card's text and the manager's sorting use this, so the number shown is the one the
// order is based on. An entry with a minimum of 0 is valid; only a missing entry throws.
int64_t StoreItemCard::GuaranteedCoins(const MetaKit::EconomyStoreItem& item) {
    const MetaKit::CountRange* const coins = item.Reward.Currencies.Find(CoinsCurrency);
    if (coins == nullptr) {
        throw Engine::ArgumentException(
            fmt::format("The store item {0} guarantees no \"coins\": every shop item needs a coins reward, "
                        "which its card shows and the shop orders by.",
                        item.Id));
    }
    // The lower bound is what the player is sure to get: a range of 100 to 200 counts as 100.
    return coins->Min;
}

void StoreItemCard::Setup(std::shared_ptr<MetaKit::ILogger> logger, AbstractStoreItemsManager* storeManager) {
    _logger = std::move(logger);
    _storeManager.Reset(storeManager);
    // Clearing first keeps pictures of an earlier Setup from surviving in the table.
    _spriteIdPairs.clear();
    for (const SpriteIdPair& pair : _sprites) {
        _spriteIdPairs[pair.SpriteId] = pair.Sprite;  // a later pair of the same id wins
    }
}

std::shared_ptr<Engine::Sprite> StoreItemCard::SpriteFor(const std::string& spriteId) const {
    const auto it = _spriteIdPairs.find(spriteId);
    // Null means either that the id is unknown or that its pair holds no picture; callers treat
    // both as missing.
    return it != _spriteIdPairs.end() ? it->second : nullptr;
}

void StoreItemCard::Populate(const MetaKit::EconomyStoreItem& item) {
    // The card keeps its own copy, so it doesn't depend on the lifetime of the caller's item.
    _storeItem = item;
    Engine::Button* const button = _buybutton.Get();
    if (button == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The store card {0} has no _buybutton: set it to the card's buy button.", gameObject()->name()));
    }
    // Populate runs again for a card already on screen, and without this each run would add a
    // listener, so one tap would start several purchases.
    button->onClick().RemoveAllListeners();
    // The button is part of the card, so it never outlives what the listener reads.
    button->onClick().AddListener([this] {
        AbstractStoreItemsManager* const manager = StoreManager();
        if (manager != nullptr && _storeItem) {
            // The item is passed by value, so a running purchase keeps its own copy even if the
            // card is populated again meanwhile.
            manager->BuyStoreItem(*_storeItem).Forget();
        }
    });
    PopulateName(item);
    if (Engine::TextLabel* const price = _price.Get()) {
        price->set_text(item.Cost.LocalizedProductPrice);
    }
    // This can throw, and by then the button, name and price are already set while the icon and
    // rewards are not. The caller has to handle a partly filled card.
    const int64_t coins = GuaranteedCoins(item);
    if (Engine::TextLabel* const label = _coins.Get()) {
        label->set_text(fmt::format("{}", coins));
    }

    // A missing id or picture is only logged, and the rewards below are still populated. On a
    // repeated populate the icon then keeps its previous picture.
    const std::string* const spriteId = item.AdditionalProperties.Find(SpriteIdProperty);
    if (spriteId == nullptr) {
        _logger->Error("sprite_id hasn't been defined in the AdditionalProprties for this item {0}!",
                       item.Id);
    } else if (std::shared_ptr<Engine::Sprite> sprite = SpriteFor(*spriteId); sprite == nullptr) {
        _logger->Error("Couldn't get item sprite for this sprite id: {0} in this item: {1}", *spriteId,
                       item.Id);
    } else if (Engine::Image* const icon = _mainIcon.Get()) {
        icon->set_sprite(std::move(sprite));
        OnIconSet();
    }
    PopulateRewards(item);
}

void StoreItemCard::ShowInitialAnimation(int index) {
    Engine::RectTransform* const content = _contentRectTransfrom.Get();
    if (content == nullptr) {
        return;
    }
    // The content is moved right by its own width and then slides to local x 0. With a width of
    // 400 and a start at 0 it jumps to 400 and returns; the card at index 3 waits 3 * 0.05 = 0.15
    // s first. The end is 0 whatever x it started from, so the content has to be laid out for that
    // position.
    glm::vec3 position = content->localPosition();
    position.x += content->rect().width;
    content->set_localPosition(position);
    // Nobody waits for it: the card is usable while it slides in.
    Tweening::DOLocalMoveX(content->transform(), 0.0f, SlideSeconds)
        .SetDelay(static_cast<float>(index) * SlideStaggerSeconds);
}

}  // namespace Lirra::UI::Template
