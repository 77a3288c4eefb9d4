#pragma once

#include "platform/engine/Fields.h"

#include <functional>
#include <string>
#include <string_view>

namespace QuorVella::Scripts::Core::Files {

// A record's serialised fields (those its `Reflect(Engine::Fields&)` declares) as compact JSON,
// member by member in declaration order: numbers, texts and booleans as themselves, nested
// records as objects, lists as arrays, vectors as {"x", "y", ...} and colours as {"r", "g", "b",
// "a"}. Reading starts from a default record and leaves fields the text does not name as they
// were. References to scene objects and assets cannot be stored in a file.
class JsonRecord {
public:
    template <class T>
    static std::string ToJson(T record) {
        return Write([&record](Engine::Fields& fields) { record.Reflect(fields); });
    }

    // Throws Engine::FormatException, naming `source` and the field, for text that is not JSON
    // or a value of the wrong kind.
    template <class T>
    static T FromJson(std::string_view text, std::string_view source = "JSON text") {
        T record{};
        Read(text, source, [&record](Engine::Fields& fields) { record.Reflect(fields); });
        return record;
    }

    static std::string Write(const std::function<void(Engine::Fields&)>& reflect);
    static void        Read(std::string_view text, std::string_view source,
                            const std::function<void(Engine::Fields&)>& reflect);
};

}  // namespace QuorVella::Scripts::Core::Files
