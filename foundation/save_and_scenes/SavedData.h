#pragma once

#include "foundation/save_and_scenes/ISaveData.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace QuorVella {

// One saved-data document: a dictionary from key to value that announces every SetData.
//
// The typed getters are how gameplay code reads a key with a default: a missing key is written
// with the default through SetData and the default is returned, so even a read can stamp the
// document and mark the save system as changed. A stored value of another kind is a fault of the
// code that wrote it and throws InvalidOperationException naming the key.
//
// The JSON form is an object in the dictionary's order. The reader gives whole numbers as 32-bit
// integers where they fit and as 64-bit ones otherwise, numbers with a fraction or exponent as
// doubles, and text as text. A nested list or object is kept as its JSON text, the form in which
// the game stores lists; a null (what a non-finite number turns into) is dropped with a warning.
class SavedData final : public ISaveData<SaveDictionary> {
public:
    // The stamp every document carries: unix seconds (UTC) of its last change or of the last save.
    static constexpr const char* SaveDateKey = "SaveDate";
    // The count of the document's mirrored states, kept beside the stamp by the save system: it only
    // ever goes up, whatever the clock does.
    static constexpr const char* SaveVersionKey = "SaveVersion";
    // The most a counter that goes up one step at a time is read as, so its next step still fits.
    static constexpr int32_t CounterLimit = std::numeric_limits<int32_t>::max() - 1;

    SavedData() = default;
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    const SaveDictionary& Data() const override { return _data; }
    // Writes through this reference announce nothing; the save system writes its stamps this way.
    SaveDictionary& Data() { return _data; }

    bool GetData(const std::string& dataId, std::optional<SaveValue>& value) const override;
    // Announces the change on every call, also when the value stored is the same.
    void SetData(const std::string& dataId, SaveValue value) override;
    // Drops the current content and takes `newData` over; announces nothing.
    void LoadData(SaveDictionary newData) override;

    // The stored whole number (a 32- or 64-bit integer, or a number, truncated and held to 64 bits),
    // without writing a default: none when the key is missing or holds another kind of value.
    std::optional<int64_t> FindWholeNumber(const std::string& dataId) const;

    // A count the game relies on (a day, stars, a level, claims left), read as GetInt reads it but
    // held to [low, high]: a saved number outside that is clamped, and the clamped value written
    // back, and a value of another kind reads as the default; each with a warning naming the key.
    // A damaged or edited save then neither stops the game nor reaches its arithmetic.
    int32_t GetCount(const std::string& dataId, int32_t defaultValue, int32_t low, int32_t high);
    // The same without writing anything: none when the key is missing or holds no number.
    std::optional<int32_t> FindCount(const std::string& dataId, int32_t low, int32_t high) const;

    int32_t GetInt(const std::string& dataId, int32_t defaultValue);
    // Also reads a 32-bit value.
    int64_t GetLong(const std::string& dataId, int64_t defaultValue);
    // Also reads a whole number.
    double      GetDouble(const std::string& dataId, double defaultValue);
    bool        GetBool(const std::string& dataId, bool defaultValue);
    std::string GetString(const std::string& dataId, std::string defaultValue);

    std::string        ToJson() const { return ToJson(_data); }
    static std::string ToJson(const SaveDictionary& data);
    // Throws FormatException when the text is no JSON object.
    static SaveDictionary FromJson(std::string_view text);

    // Invoked after every SetData.
    Engine::Signal<> OnDataChanged;

private:
    // The stored value, or none after writing `defaultValue` for a missing key.
    const SaveValue* FindOrWriteDefault(const std::string& dataId, SaveValue defaultValue);

    SaveDictionary _data;
};

}  // namespace QuorVella
