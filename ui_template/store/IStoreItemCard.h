#pragma once

#include <memory>
#include <string>

namespace Engine {
class Fields;
class Sprite;
}  // namespace Engine
namespace MetaKit {
class ILogger;
struct EconomyStoreItem;
}  // namespace MetaKit

namespace Lirra::UI::Template {

class AbstractStoreItemsManager;

// A card of the shop: shows one economy store item with its price and a buy button that starts
// the manager's purchase flow. Cards are scene components; the manager keeps them by item id.
class IStoreItemCard {
public:
    // A picture a card can show, under the id the store's items name it by ("sprite_id", and a
    // bundle's reward item ids).
    struct SpriteIdPair {
        std::string                     SpriteId;
        std::shared_ptr<Engine::Sprite> Sprite;

        void Reflect(Engine::Fields& fields);
    };

    virtual ~IStoreItemCard() = default;

    // The item last populated; none before the first Populate.
    virtual const MetaKit::EconomyStoreItem* StoreItem() const = 0;
    virtual AbstractStoreItemsManager*       StoreManager() const = 0;
    virtual MetaKit::ILogger*                Logger() const = 0;
    virtual void                             Populate(const MetaKit::EconomyStoreItem& item) = 0;
    // Keeps the logger and the manager and builds the card's picture table from its scene data.
    virtual void Setup(std::shared_ptr<MetaKit::ILogger> logger, AbstractStoreItemsManager* storeManager) = 0;
    // Slides the content in from the right, 0.05 s later for each card before it.
    virtual void ShowInitialAnimation(int index) = 0;
};

}  // namespace Lirra::UI::Template
