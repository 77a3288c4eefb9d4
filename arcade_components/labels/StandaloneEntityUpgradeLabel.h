#pragma once

#include "arcade_components/labels/GroundPaymentLabel.h"
#include "arcade_components/resources/AbstractResourceBubble.h"
#include "ledger/core/EntityChangeType.h"
#include "ledger/entities/IInitializeObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TembuPavro::Core {
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

class ResourceBubble;

// A payment label that sells the next level of one ledger entity: it asks for the entity's
// next-level cost, upgrades the entity in the ledger once that is paid, and shows itself only while
// the entity can be upgraded. The map builders name its entity and list it with the scene's entity
// manager, which initialises it once the scene's entities are bound.
//
// Buy and Upgrade labels of one entity keep separate reservations: the type is part of the id.
class StandaloneEntityUpgradeLabel : public GroundPaymentLabel,
                                     public Core::IInitializeObject,
                                     public Engine::Registered<StandaloneEntityUpgradeLabel> {
    ENGINE_COMPONENT("StandaloneEntityUpgradeLabel")

public:
    enum class LabelType : int32_t {
        Buy = 0,
        Upgrade = 1,
        Both = 2,
    };
    static const char* LabelTypeName(LabelType type);

    void Reflect(Engine::Fields& fields) override;
    // Leaves the target's changes, then closes the area as every area does.
    void OnDestroy() override;

    using GroundPaymentLabel::Initialize;
    // Called by the scene's entity manager after the entities are bound. Without a target, or with
    // one the ledger does not hold, the error is logged and the label stays idle.
    void Initialize() override;
    // Shows the label exactly while the entity can be upgraded now.
    virtual void SetLabelState(const Core::PavroEntityData& record);
    // Counts the payment, then shows what is still unpaid on the bubble.
    void AddResources(const Resources& payment) override;

    LabelType                    Type() const { return _type; }
    void                         set_Type(LabelType type) { _type = type; }
    const Core::PavroEntityData* PavroEntityData() const { return _pavroEntityData.get(); }
    ResourceBubble*              Bubble() const { return _resourceBubble.Get(); }

    // The ledger entity whose next level the label sells; the map builders set it.
    std::string TargetEntityId;
    // Raised after the upgrade went through.
    Engine::Signal<> PaymentComplete;

private:
    // Every change of the target: its state, its new price less what is reserved already.
    void OnEntityChange(const std::shared_ptr<Core::PavroEntityData>& record, Core::EntityChangeType change);
    void OnPaymentComplete();
    Engine::Task<void> UpgradeTargetAsync();
    void               ShowUnpaid();
    void               LeaveTarget();

    LabelType                              _type = LabelType::Both;
    Engine::Ref<ResourceBubble>            _resourceBubble;   // optional
    std::shared_ptr<Core::PavroEntityData> _pavroEntityData;  // the ledger's live record
    std::string                            _subscribedEntityId;
    Engine::SignalToken                    _entityChangeToken{};
    AbstractResourceBubble::ResourceLines  _bubbleLines;  // reused by every show
};

}  // namespace TembuPavro::Arcade
