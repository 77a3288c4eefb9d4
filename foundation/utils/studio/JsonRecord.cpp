/*
 * Both directions hand the record's reflect callback a writer or a reader, so a single field list
 * drives saving and loading, and the header's templates wrap the record in that callback.
 */
#include "foundation/utils/studio/JsonRecord.h"

#include "platform/engine/Errors.h"
#include "platform/engine/JsonRecordFields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella::Scripts::Core::Files {
namespace {

// Record files spell vectors and colours with named members and list elements as "[]" in
// messages.
constexpr Engine::JsonRecordStyle kRecordStyle{Engine::JsonRecordStyle::Vectors::NamedMembers,
                                               Engine::JsonRecordStyle::ElementPaths::Anonymous};

}  // namespace

std::string JsonRecord::Write(const std::function<void(Engine::Fields&)>& reflect) {
    Engine::JsonValue        root = Engine::JsonValue::object();
    Engine::JsonRecordWriter writer(root, kRecordStyle);
    reflect(writer);
    // The text is made only after reflect has run, because the writer fills root during that call.
    return root.dump();
}

void JsonRecord::Read(std::string_view text, std::string_view source,
                      const std::function<void(Engine::Fields&)>& reflect) {
    Engine::JsonValue root;
    std::string       problem;
    if (!Engine::ParseJsonText(text, root, problem)) {
        // "save.json is not valid JSON: ..."
        throw Engine::FormatException(fmt::format("{0} is {1}", source, problem));
    }
    // Text such as [1, 2] or 5 is valid JSON and passes the parse, but has no members to look up
    // by name.
    if (!root.is_object()) {
        throw Engine::FormatException(fmt::format("{0} does not hold a JSON object.", source));
    }
    Engine::JsonRecordReader reader(root, kRecordStyle, std::string(source),
                                    [source](const std::string& field, std::string_view expected) {
                                        // Throwing here leaves reflect at the first mismatch, so
                                        // FromJson drops its partly filled record instead of
                                        // returning it.
                                        throw Engine::FormatException(fmt::format(
                                            "{0}: field '{1}' should be {2}.", source, field, expected));
                                    });
    reflect(reader);
}

}  // namespace QuorVella::Scripts::Core::Files
