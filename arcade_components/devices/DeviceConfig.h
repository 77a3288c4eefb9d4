#pragma once

#include "platform/kit/backend/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TembuPavro::Core {
class PavroEntity;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

// How a framework device reads its settings. They come from the ledger, not from the scene: the
// entity's record carries its type definition, whose Config is a JSON text with one record per
// level under "levels". Records are read with the kit's reader, so a member the text leaves out is
// none, 0 or false, never a default of the record's own.
class DeviceConfig {
public:
    // The configuration record of the entity's type. Throws InvalidOperationException when the
    // entity has no bound record or its record no definition, and MetaKit::JsonException when the
    // text is not JSON of the record's shape.
    template <class T>
    static T Read(const Core::PavroEntity& entity) {
        return MetaKit::Json::Parse<T>(ConfigText(entity));
    }

    // The configuration record as Read gives it; none when the text is not JSON of the record's
    // shape, after logging "<device> [<entity id>]: the configuration cannot be read, <outcome>:
    // <the reader's message>", so that one device's unreadable settings leave only it inert.
    template <class T>
    static std::optional<T> TryRead(const Core::PavroEntity& entity, std::string_view device,
                                    std::string_view outcome) {
        try {
            return Read<T>(entity);
        } catch (const MetaKit::JsonException& error) {
            ReportUnreadable(entity, device, outcome, error.what());
            return std::nullopt;
        }
    }

    // The entity's current level, read from its live record now (0 without one).
    static int32_t EntityLevel(const Core::PavroEntity* entity);
    // The entity's id; empty without an entity.
    static const std::string& EntityIdOf(const Core::PavroEntity* entity);

    // The level record in force: levels[level - 1]. Level 0 or below means not built: nullptr. A
    // level the records do not reach (a short "levels", or none at all) is treated as not built
    // too, so no device indexes past its records; the error naming the device and its entity is
    // logged once for each such level, `reportedLevel` (the device's own, starting at 0) remembering
    // the last one reported.
    template <class Level>
    static const Level* LevelInForce(const std::vector<Level>& levels, int32_t level, int32_t& reportedLevel,
                                     std::string_view device, std::string_view entityId) {
        if (level <= 0) {
            return nullptr;
        }
        if (static_cast<size_t>(level) > levels.size()) {
            ReportMissingLevel(levels.size(), level, reportedLevel, device, entityId);
            return nullptr;
        }
        return &levels[static_cast<size_t>(level) - 1];
    }

    // A member holding several ids in one text: split at every ",", each piece trimmed of the white
    // space around it; empty pieces stay ("a, b,," gives a, b and two empty ids). An empty text (an
    // absent member) holds no ids.
    static std::vector<std::string> SplitCommaList(std::string_view text);

    // Whether the text is empty or only white space.
    static bool IsBlank(std::string_view text);

private:
    static const std::string& ConfigText(const Core::PavroEntity& entity);
    static void               ReportUnreadable(const Core::PavroEntity& entity, std::string_view device,
                                               std::string_view outcome, std::string_view error);
    static void               ReportMissingLevel(size_t records, int32_t level, int32_t& reportedLevel,
                                                 std::string_view device, std::string_view entityId);
};

}  // namespace TembuPavro::Arcade
