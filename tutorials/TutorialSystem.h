#pragma once

#include "foundation/save_and_scenes/GameplayTutorialConfig.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace QuorVella {
class RemoteConfigSystem;
class SaveSystem;
}  // namespace QuorVella

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace Quorvella::Tutorial {
class TutorialAbstract;
}  // namespace Quorvella::Tutorial

namespace Quorvella::Managers {

class TutorialPointer;

// The energy device whose next level the cash condition of kind 8 asks about.
enum class SpecificHasEnoughCashType : int32_t { CellProducer = 0, EnergyBattery = 1 };

// The gameplay tutorials: which exist (remote-config record "GameplayTutorials", whose order is
// the priority order), which are done (player data "CompletedGameplayTutorials", with the old
// device-preference flags and the old split ids merged in once), which one is shown, and the
// shared 3-D pointer.
//
// The scene side of a tutorial is an element (Tutorial::TutorialAbstract) that registers itself
// here; the owner of a step (a device, the player, a manager) completes the element and then asks
// for a re-check, which makes the earliest tutorial whose conditions hold and whose element is in
// the scene the active one. A disabled or missing record leaves the system uninitialised and
// inert: nothing is completed, nothing is ever shown, nothing is written.
//
// Held by std::shared_ptr (the systems container owns it); it outlives the map scenes, whose
// elements come and go with them. Nothing here waits on time.
class TutorialSystem final : public MetaKit::IGlobalSystem {
public:
    static constexpr const char* RemoteConfigKey = "GameplayTutorials";
    static constexpr const char* CompletedGameplayTutorialsKey = "CompletedGameplayTutorials";
    static constexpr const char* OpenedZoneCountInMapKey = "OpenedZoneCountInMap";
    static constexpr const char* InitializeError =
        "Before Initializing TutorialSystem you have to initialize SaveSystem, PavroSystem and "
        "RemoteConfigSystem";

    using TutorialData = QuorVella::GameplayTutorialConfig::TutorialData;
    using TutorialCondition = QuorVella::GameplayTutorialConfig::TutorialCondition;
    using Uncompleted = Engine::Dictionary<std::string, TutorialData>;
    using Elements = Engine::Dictionary<std::string, Engine::Ref<Tutorial::TutorialAbstract>>;

    TutorialSystem(std::shared_ptr<QuorVella::SaveSystem>         saveSystem,
                   std::shared_ptr<TembuPavro::Core::PavroSystem> pavroSystem,
                   std::shared_ptr<QuorVella::RemoteConfigSystem> remoteConfigSystem,
                   Engine::GameObject*                            pointer);
    ~TutorialSystem() override;
    TutorialSystem(const TutorialSystem&) = delete;
    TutorialSystem& operator=(const TutorialSystem&) = delete;

    // The system of the running coordinator, or nullptr (no coordinator, or none was built).
    static std::shared_ptr<TutorialSystem> Find();

    std::string        Name() const override { return "TutorialSystem"; }
    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    // Reports nothing: the system stays uninitialised.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // Whether the id is in the completed list; false while the list was never loaded.
    bool IsTutorialCompleted(std::string_view tutorialId) const;
    // Re-evaluates which tutorial is active: withdraws the active one whose conditions no longer
    // hold, then processes every uncompleted tutorial in order. Every condition answers at once,
    // so the task has finished when the call returns.
    Engine::Task<void> CheckAllUncompletedTutorials();
    // Registers the element under its id, replacing an element registered before (a reloaded
    // scene brings new elements for the same ids).
    void AddTutorialElement(Tutorial::TutorialAbstract* tutorialElement);
    // Forgets the element when it is the one registered under its id (it is being destroyed).
    void RemoveTutorialElement(const Tutorial::TutorialAbstract* tutorialElement);
    void ShowTutorial(const std::string& id);
    void CancelActiveTutorial();
    // Called by an element whose step is done: records it and, after the last one, reports the
    // end of the tutorials and destroys the pointer. Logs its errors; throws nothing.
    void TutorialCompleted(const std::string& tutorialId);

    Engine::Task<void> ProcessTutorial(TutorialData data, std::string id);
    Engine::Task<bool> CheckConditions(std::vector<TutorialCondition> conditions);
    Engine::Task<bool> CheckCondition(TutorialCondition condition);
    Engine::Task<bool> SpecificHasEnoughCash(SpecificHasEnoughCashType type);
    // The current map's "OpenedZoneCountInMap"; a missing key is written as 0.
    int32_t GetOpenedZoneCountInMaps();
    bool    OnGameStart() { return true; }

    // The uncompleted tutorials in configuration order; none while the record is disabled or
    // when everything was done at start.
    const std::optional<Uncompleted>& UncompletedTutorials() const { return _uncompletedTutorials; }
    std::optional<Uncompleted>&       UncompletedTutorials() { return _uncompletedTutorials; }
    // The current scene's elements by id; none until the first registration.
    const std::optional<Elements>& TutorialElements() const { return _tutorialElements; }
    std::optional<Elements>&       TutorialElements() { return _tutorialElements; }
    // The element being shown, or nullptr (also when it was destroyed with its scene).
    Tutorial::TutorialAbstract* ActiveTutorial() const;
    void                        set_ActiveTutorial(Tutorial::TutorialAbstract* element);
    // The element registered under the id while it is alive, else nullptr.
    Tutorial::TutorialAbstract* FindElement(const std::string& id) const;
    // Warns, once per id, that a step was done while its element is not in the scene.
    void WarnMissingElement(const std::string& id);

    // The completed ids in the order they were added; none until initialisation loaded them.
    const std::optional<std::vector<std::string>>& CompletedTutorials() const { return _completed; }
    TutorialPointer&                               Pointer() { return *_pointer; }

private:
    // Appends the id unless it is listed already; answers whether it was added.
    bool AddCompleted(const std::string& id);
    bool MergeLegacyFlags();
    bool MigrateOldIds();
    void WriteCompletedList();
    // The id's position in UncompletedTutorials' order, or -1.
    int PositionOf(std::string_view id) const;

    std::shared_ptr<QuorVella::SaveSystem>         _saveSystem;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _pavroSystem;
    std::shared_ptr<QuorVella::RemoteConfigSystem> _remoteConfigSystem;
    std::unique_ptr<TutorialPointer>               _pointer;

    bool                                    _isInitialized = false;
    std::optional<std::vector<std::string>> _completed;             // in the order added
    std::optional<Uncompleted>              _uncompletedTutorials;  // configuration order
    std::optional<Elements>                 _tutorialElements;      // the current scene's
    Engine::Ref<Tutorial::TutorialAbstract> _activeTutorial;
    std::set<std::string>                   _warnedMissing;  // ids already warned about
};

}  // namespace Quorvella::Managers
