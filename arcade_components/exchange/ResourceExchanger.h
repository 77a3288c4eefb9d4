#pragma once

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/exchange/ResourceExchangerBase.h"
#include "arcade_components/resources/AbstractResourceBubble.h"

#include <string>
#include <vector>

namespace TembuPavro::Arcade {

// A counter of the production chain where characters buy stocked goods: the player or a worker
// pays goods into its input storage at the sink area, and each exchange takes its amount of one
// good from there. The input storage is shown as stacked items in one display grid per good and as
// a bubble of "held/capacity" lines.
//
// A delivery is kept whole or not at all: an entry that would overflow its good's capacity, or of a
// good the level does not take, is refused with a warning. The exchanger spends every accepted
// delivery from the ledger itself (ConsumptionResponsibility), and keeps it only when the ledger
// took it; a refusal of the ledger leaves the input unchanged and is logged.
class ResourceExchanger final : public ResourceExchangerBase, public IResourceSink {
    ENGINE_COMPONENT("ResourceExchanger")

public:
    struct DisplayGrid {
        std::string                ResourceId;
        Engine::Ref<Utils::Grid3D> Grid;

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;

    // At level 0 does nothing. The first run of a built exchanger reads the saved input and output
    // and opens both areas; every run adds the goods new at this level and refreshes the bubble,
    // the display grids and the output grid.
    void Initialize() override;

    // Sink contract. For every held good, its capacity at this level minus what is held.
    ResourceAmounts    RequestedResources() const override;
    void               AddResources(const ResourceAmounts& resources) override;
    Engine::Transform* SinkTransform() const override;
    bool               ConsumptionResponsibility() const override { return true; }

    // False when not built, else whether the output holds the level's capacity or more.
    bool IsFull() const override;

    // Writes the input storage (JSON) to its key.
    void SaveInputStorage() const;
    // Gives the bubble one "held/capacity" line per held good.
    void SetStorageBubble();
    // Brings each good's display grid to one item per capacity ÷ cells units held, then writes the
    // input storage.
    void SetResourcesInDisplayStorageGrids();

    const ResourceAmounts&          InputStorage() const { return _inputStorage; }
    const std::vector<DisplayGrid>& DisplayStorageGrids() const { return _displayStorageGrids; }
    InteractionArea*                SinkInteractionArea() const { return _sinkInteractionArea.Get(); }

protected:
    std::string_view DeviceName() const override { return "ResourceExchanger"; }
    std::string      DeviceRefusal(const ResourceExchangerLevel& level, const std::string& resourceId,
                                   int64_t amount) const override;
    bool             HoldsGoods(const std::string& resourceId, int64_t amount) const override;
    void             TakeGoods(const std::string& resourceId, int64_t amount) override;
    void             AfterExchange() override;

private:
    std::string InputKey() const;
    void        RaiseSinkResourcesChange() const;
    // Spends an accepted delivery from the ledger. The delivery is kept whatever the ledger does:
    // a worker's units were never in the ledger, and the ledger refuses such a spending with its
    // own message.
    void Spend(const std::string& resourceId, int64_t amount) const;

    Engine::Ref<InteractionArea>          _sinkInteractionArea;
    Engine::Ref<AbstractResourceBubble>   _storageResourceBubble;  // the scene's ResourceBubble
    std::vector<DisplayGrid>              _displayStorageGrids;
    ResourceAmounts                       _inputStorage;
    AbstractResourceBubble::ResourceLines _bubbleLines;  // reused by SetStorageBubble
};

}  // namespace TembuPavro::Arcade
