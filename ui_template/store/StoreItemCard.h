#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "ui_template/store/IStoreItemCard.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Button;
class Image;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Lirra::UI::Template {

// What the two shop cards share: the moving content, the icon, the coins and price texts, the buy
// button and the pictures set in the scene data. Populate wires the button, writes the texts and
// sets the icon from the item's "sprite_id"; a missing id or picture is logged and the card kept
// without its icon.
class StoreItemCard : public Engine::Behaviour, public IStoreItemCard {
public:
    static constexpr float SlideSeconds = 0.35f;         // the content's way back
    static constexpr float SlideStaggerSeconds = 0.05f;  // added per card before it

    void Reflect(Engine::Fields& fields) override;

    const MetaKit::EconomyStoreItem* StoreItem() const override {
        return _storeItem ? &*_storeItem : nullptr;
    }
    AbstractStoreItemsManager* StoreManager() const override;
    MetaKit::ILogger*          Logger() const override { return _logger.get(); }
    void                       Populate(const MetaKit::EconomyStoreItem& item) override;
    void Setup(std::shared_ptr<MetaKit::ILogger> logger, AbstractStoreItemsManager* storeManager) override;
    void ShowInitialAnimation(int index) override;

    // The coins the item guarantees; ArgumentException naming the item when it has none.
    static int64_t GuaranteedCoins(const MetaKit::EconomyStoreItem& item);

    Engine::Ref<Engine::RectTransform>        _contentRectTransfrom;
    Engine::Ref<Engine::Image>                _mainIcon;
    Engine::Ref<Engine::TextLabel>            _coins;
    Engine::Ref<Engine::TextLabel>            _price;
    Engine::Ref<Engine::Button>               _buybutton;
    std::vector<IStoreItemCard::SpriteIdPair> _sprites;  // set in the scene data

protected:
    // The picture under the id, or none.
    std::shared_ptr<Engine::Sprite> SpriteFor(const std::string& spriteId) const;
    // After the icon is set: the bundle card resizes it to the picture.
    virtual void OnIconSet() {}
    // The bundle card's name, written before the texts, and its reward rows, made last.
    virtual void PopulateName(const MetaKit::EconomyStoreItem& /*item*/) {}
    virtual void PopulateRewards(const MetaKit::EconomyStoreItem& /*item*/) {}

    std::optional<MetaKit::EconomyStoreItem>                         _storeItem;
    Engine::Ref<Engine::Behaviour>                                   _storeManager;
    std::shared_ptr<MetaKit::ILogger>                                _logger;
    std::unordered_map<std::string, std::shared_ptr<Engine::Sprite>> _spriteIdPairs;  // built by Setup
};

}  // namespace Lirra::UI::Template
