/*
 * Shared helpers with which devices read their entity's configuration text, id and level, report
 * configuration problems, and split or test text. They keep no state of their own: a caller that
 * wants repeated errors held back passes in the variable that remembers the last one. Missing
 * ledger data throws when the text is asked for, but reads as level 0 when the level is.
 */
#include "arcade_components/devices/DeviceConfig.h"

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

namespace TembuPavro::Arcade {

namespace {

constexpr std::string_view WhiteSpace = " \t\n\r\f\v";

// Returns a view into the given text, so it must not outlive it; all-blank text gives an empty
// view.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(WhiteSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

// Returns a reference to the definition's own string, not a copy; it is valid only while that
// definition lives and its text is unchanged.
const std::string& DeviceConfig::ConfigText(const Core::PavroEntity& entity) {
    const std::shared_ptr<Core::PavroEntityData>& record = entity.PavroEntityData();
    if (record == nullptr) {
        throw Engine::InvalidOperationException("The entity [" + entity.EntityId() +
                                                "] has no ledger record: bind it before its devices read "
                                                "their configuration.");
    }
    if (record->Definition == nullptr) {
        throw Engine::InvalidOperationException("The entity [" + entity.EntityId() +
                                                "] has no type definition to read a configuration from.");
    }
    return record->Definition->Config;
}

const std::string& DeviceConfig::EntityIdOf(const Core::PavroEntity* entity) {
    // Static, so the reference returned for a null entity stays valid after the call.
    static const std::string none;
    return entity != nullptr ? entity->EntityId() : none;
}

int32_t DeviceConfig::EntityLevel(const Core::PavroEntity* entity) {
    if (entity == nullptr || entity->PavroEntityData() == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Level;
}

void DeviceConfig::ReportUnreadable(const Core::PavroEntity& entity, std::string_view device,
                                    std::string_view outcome, std::string_view error) {
    Engine::Debug::LogErrorFormat("{0} [{1}]: the configuration cannot be read, {2}: {3}", device,
                                  entity.EntityId(), outcome, error);
}

// Logs once per run of the same level: levels 3, 3, 4 give two errors. Only the last level is
// remembered, so 3, 4, 3 gives three.
void DeviceConfig::ReportMissingLevel(size_t records, int32_t level, int32_t& reportedLevel,
                                      std::string_view device, std::string_view entityId) {
    if (reportedLevel == level) {
        return;
    }
    reportedLevel = level;
    Engine::Debug::LogErrorFormat("{0} [{1}]: level {2} has no record in the configuration's \"levels\" ({3} "
                                  "records); the device stays inert as if not built.",
                                  device, entityId, level, records);
}

// Empty pieces are kept: "a, b,,c" gives "a", "b", "" and "c". Empty text gives no pieces, but a
// lone blank gives one empty piece.
std::vector<std::string> DeviceConfig::SplitCommaList(std::string_view text) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        pieces.emplace_back(Trim(text.substr(start, end - start)));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        // After a trailing comma this equals the text's size, which find and substr still accept,
        // so "a," ends with an empty piece.
        start = comma + 1;
    }
}

bool DeviceConfig::IsBlank(std::string_view text) {
    return text.find_first_not_of(WhiteSpace) == std::string_view::npos;
}

}  // namespace TembuPavro::Arcade
