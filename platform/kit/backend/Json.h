#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <any>
#include <string>
#include <string_view>

namespace MetaKit {

// The backend client's small JSON reader and writer, for the records the game sends and keeps:
// members under their wire names (JsonFields), absent keys leaving members empty, optional
// members without a value left out, enumerations by name, no blanks in what it writes.
//
//     EnergyModifiers request = ...;
//     std::string text = MetaKit::Json::Write(request);   // {"modifiers":[{"energy_id":...}]}
//     auto state = MetaKit::Json::Parse<PavroState>(answer);
//
// Documents of loose shape (the saved-data dictionaries) are read with ParseObject: whole numbers
// come back as int32_t (int64_t when they do not fit), numbers with a fraction as double, text as
// std::string, true and false as bool, arrays as std::vector<std::any>, objects as
// Engine::Dictionary<std::string, std::any> in document order, and null as an empty std::any.
// Write takes such a dictionary back (int64_t, float, const char* and the like are fine too).
class Json {
public:
    // Reads `text` as a T. Throws JsonException for malformed JSON or a value of the wrong kind.
    template <class T>
    static T Parse(std::string_view text) {
        T value{};
        ParseInto(text, value);
        return value;
    }

    // Reads `text` over an existing value, member by member, with the same rules as Parse.
    template <class T>
    static void ParseInto(std::string_view text, T& value) {
        const JsonDetail::Document document(text);
        if (JsonDetail::KindOf(document.Root()) == JsonDetail::Kind::Null) {
            JsonDetail::ResetValue(value);
            return;
        }
        JsonDetail::ReadValue(document.Root(), value);
    }

    template <class T>
    static std::string Write(const T& value) {
        JsonDetail::Writer writer;
        JsonDetail::WriteValue(writer, value);
        return writer.Text();
    }

    // A JSON object text as a dynamic dictionary; JsonException when the text is not an object.
    static Engine::Dictionary<std::string, std::any> ParseObject(std::string_view text);
    // Any JSON text as a dynamic value.
    static std::any ParseAny(std::string_view text);
};

}  // namespace MetaKit
