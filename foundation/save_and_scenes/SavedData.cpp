/*
 * Holds the values of one saved-data document by key and converts them to and from JSON text. The
 * Get calls that take a default look the key up through FindOrWriteDefault, which stores a missing
 * default with SetData, so a plain read can change the document and announce it through
 * OnDataChanged. FindWholeNumber and FindCount only look. FromJson picks a variant kind for each
 * JSON value, and the typed getters then accept that kind or a numeric one that converts, and
 * otherwise throw. LoadData swaps in the whole content without announcing a change.
 */
#include "foundation/save_and_scenes/SavedData.h"

#include "platform/engine/Errors.h"
#include "platform/engine/JsonRecordFields.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

// Ordered, so a document's text lists its keys in the dictionary's order.
using Json = nlohmann::ordered_json;

const char* KindName(const SaveValue& value) {
    // The case numbers are positions in the SaveValue variant, so reordering its alternatives
    // means reordering these cases as well.
    switch (value.index()) {
    case 0:
        return "a 32-bit integer";
    case 1:
        return "a 64-bit integer";
    case 2:
        return "a double";
    case 3:
        return "a bool";
    default:
        return "text";
    }
}

[[noreturn]] void ThrowWrongKind(const std::string& dataId, const SaveValue& value, const char* wanted) {
    throw Engine::InvalidOperationException(
        fmt::format("The saved value of '{}' is {}, not {}; read it with the getter of its kind.", dataId,
                    KindName(value), wanted));
}

// A double as a whole number of 64 bits: truncated, the ends held, and NaN as 0 (a cast of a
// value beyond the range would be undefined).
int64_t ClampedWholeNumber(double real) {
    if (std::isnan(real)) {
        return 0;
    }
    // The literal is 2^63, one above the largest int64_t, which a double can't hold exactly. The
    // test therefore includes equality; the next smaller double, 2^63 - 1024, still casts safely
    // below.
    if (real >= 9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (real <= -9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(real);
}

void WarnOutOfRange(const std::string& dataId, int64_t stored, int32_t low, int32_t high, int32_t used) {
    Engine::Debug::LogWarning(fmt::format("The saved \"{}\" of {} is outside {} to {}; {} is used.", dataId,
                                          stored, low, high, used));
}

void WarnNoCount(const std::string& dataId, const SaveValue& stored, const std::string& outcome) {
    Engine::Debug::LogWarning(
        fmt::format("The saved \"{}\" is {}, not a count; {}.", dataId, KindName(stored), outcome));
}

// Narrows when the number fits: 2147483647 is kept as a 32-bit value, 2147483648 stays 64-bit.
SaveValue FromInteger(int64_t number) {
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(number);
    }
    return number;
}

}  // namespace

// On a miss the output is emptied, so a value left from an earlier lookup can't be taken for this
// key's.
bool SavedData::GetData(const std::string& dataId, std::optional<SaveValue>& value) const {
    if (const SaveValue* stored = _data.Find(dataId); stored != nullptr) {
        value = *stored;
        return true;
    }
    value.reset();
    return false;
}

// The value is stored before the signal fires, so a callback that reads the document sees the new
// content. The signal fires even when the new value equals the old one.
void SavedData::SetData(const std::string& dataId, SaveValue value) {
    _data.Set(dataId, std::move(value));
    OnDataChanged.Invoke();
}

void SavedData::LoadData(SaveDictionary newData) {
    _data.Clear();
    _data = std::move(newData);
}

// Returns the stored value, or null after writing the default; on null the callers return their
// own copy of the default. The pointer is into the dictionary, so it must be used before the next
// write.
const SaveValue* SavedData::FindOrWriteDefault(const std::string& dataId, SaveValue defaultValue) {
    if (const SaveValue* stored = _data.Find(dataId); stored != nullptr) {
        return stored;
    }
    // The change callback may write into the dictionary, so nothing found before is kept.
    SetData(dataId, std::move(defaultValue));
    return nullptr;
}

// Gives nothing for a missing key, a bool or a text, so callers that must tell these apart look
// the key up again. A double loses its fraction: 12.7 gives 12.
std::optional<int64_t> SavedData::FindWholeNumber(const std::string& dataId) const {
    std::optional<SaveValue> value;
    if (!GetData(dataId, value) || !value.has_value()) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<int32_t>(&*value)) {
        return *number;
    }
    if (const auto* wide = std::get_if<int64_t>(&*value)) {
        return *wide;
    }
    if (const auto* real = std::get_if<double>(&*value)) {
        return ClampedWholeNumber(*real);
    }
    return std::nullopt;
}

// The clamped number is not written back, so an out-of-range value is warned about on every call.
// With a range of 0 to 100, a stored 300 gives 100 and stays 300. Requires low <= high, as
// std::clamp does.
std::optional<int32_t> SavedData::FindCount(const std::string& dataId, int32_t low, int32_t high) const {
    const std::optional<int64_t> stored = FindWholeNumber(dataId);
    if (!stored.has_value()) {
        if (const SaveValue* const other = _data.Find(dataId); other != nullptr) {
            WarnNoCount(dataId, *other, "it reads as missing");
        }
        return std::nullopt;
    }
    const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(*stored, low, high));
    if (count != *stored) {
        WarnOutOfRange(dataId, *stored, low, high, count);
    }
    return count;
}

// The default is stored and returned as it is, without being clamped to the range.
int32_t SavedData::GetCount(const std::string& dataId, int32_t defaultValue, int32_t low, int32_t high) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    const std::optional<int64_t> number = FindWholeNumber(dataId);
    if (!number.has_value()) {
        // The stored bool or text is left in place, so the warning comes back with the next call.
        WarnNoCount(dataId, *stored, fmt::format("the default {} is used", defaultValue));
        return defaultValue;
    }
    const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(*number, low, high));
    // A value of the right size but another kind is also rewritten, without a warning: 12.7 or a
    // 64-bit 12 becomes a 32-bit 12, which GetInt can then read. This announces a change; a 32-bit
    // value already in range does not.
    if (count != *number || !std::holds_alternative<int32_t>(*stored)) {
        if (count != *number) {
            WarnOutOfRange(dataId, *number, low, high, count);
        }
        // This write may invalidate the pointer found above, so it comes after the last use of it.
        SetData(dataId, count);
    }
    return count;
}

int32_t SavedData::GetInt(const std::string& dataId, int32_t defaultValue) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<int32_t>(stored)) {
        return *number;
    }
    // A 64-bit value is accepted only when it fits: 12 is returned, 5000000000 throws instead of
    // being cut off.
    if (const auto* wide = std::get_if<int64_t>(stored); wide != nullptr &&
                                                         *wide >= std::numeric_limits<int32_t>::min() &&
                                                         *wide <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(*wide);
    }
    ThrowWrongKind(dataId, *stored, "a 32-bit integer");
}

int64_t SavedData::GetLong(const std::string& dataId, int64_t defaultValue) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<int32_t>(stored)) {
        return *number;
    }
    if (const auto* wide = std::get_if<int64_t>(stored)) {
        return *wide;
    }
    ThrowWrongKind(dataId, *stored, "an integer");
}

double SavedData::GetDouble(const std::string& dataId, double defaultValue) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<double>(stored)) {
        return *number;
    }
    // A number written without a fraction loads as an integer, so a document holding 5 must still
    // satisfy a caller that wants a double.
    if (const auto* number = std::get_if<int32_t>(stored)) {
        return *number;
    }
    if (const auto* wide = std::get_if<int64_t>(stored)) {
        // Beyond 2^53 the result is rounded to the nearest double.
        return static_cast<double>(*wide);
    }
    ThrowWrongKind(dataId, *stored, "a number");
}

bool SavedData::GetBool(const std::string& dataId, bool defaultValue) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    if (const auto* flag = std::get_if<bool>(stored)) {
        return *flag;
    }
    ThrowWrongKind(dataId, *stored, "a bool");
}

std::string SavedData::GetString(const std::string& dataId, std::string defaultValue) {
    const SaveValue* stored = FindOrWriteDefault(dataId, defaultValue);
    if (stored == nullptr) {
        return defaultValue;
    }
    if (const auto* text = std::get_if<std::string>(stored)) {
        return *text;
    }
    ThrowWrongKind(dataId, *stored, "text");
}

std::string SavedData::ToJson(const SaveDictionary& data) {
    Json document = Json::object();
    for (const auto& [key, value] : data) {
        // The key is captured through an initialiser because a structured binding can't be
        // captured directly before C++20. Each alternative is assigned with its own type, so a
        // bool stays a JSON bool and a text a JSON string.
        std::visit([&document, &key = key](const auto& item) { document[key] = item; }, value);
    }
    // Throws when a text is not valid UTF-8.
    return document.dump();
}

SaveDictionary SavedData::FromJson(std::string_view text) {
    // The engine's parse refuses nesting too deep to write back below (nested values are kept as
    // their JSON text) and numbers beyond a double.
    Json        document;
    std::string problem;
    Engine::ParseJsonText(text, document, problem);
    // A list, a bare value or null at the top level is refused, and the message quotes at most the
    // first 80 bytes of the text.
    if (!document.is_object()) {
        throw Engine::FormatException(
            fmt::format("A saved-data document must be a JSON object, not '{}'.", text.substr(0, 80)));
    }
    SaveDictionary data;
    for (const auto& [key, item] : document.items()) {
        switch (item.type()) {
        case Json::value_t::number_integer:
            data.Set(key, FromInteger(item.get<int64_t>()));
            break;
        // The JSON library parses whole numbers without a minus sign as unsigned, so ordinary
        // counts such as 5 arrive here and only negative ones in the case above.
        case Json::value_t::number_unsigned:
            if (item.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                data.Set(key, FromInteger(static_cast<int64_t>(item.get<uint64_t>())));
            } else {
                // Too large for int64_t, so it is kept as a double and may lose its last digits.
                data.Set(key, item.get<double>());
            }
            break;
        case Json::value_t::number_float:
            data.Set(key, item.get<double>());
            break;
        case Json::value_t::boolean:
            data.Set(key, item.get<bool>());
            break;
        case Json::value_t::string:
            data.Set(key, item.get<std::string>());
            break;
        case Json::value_t::array:
        case Json::value_t::object:
            // The list [1,2] becomes the text "[1,2]". ToJson writes it as a JSON string, which
            // loads as the same text again.
            data.Set(key, item.dump());
            break;
        // A null ends up as a missing key, so the next getter call with a default writes that
        // default.
        default:
            Engine::Debug::LogWarningFormat("Saved data: the value of '{}' is empty and is left out.", key);
            break;
        }
    }
    return data;
}

}  // namespace QuorVella
