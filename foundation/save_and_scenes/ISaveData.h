#pragma once

#include <optional>
#include <string>

namespace QuorVella {

// A key-value document over the dictionary type T.
template <class T>
class ISaveData {
public:
    using Value = typename T::mapped_type;

    virtual ~ISaveData() = default;

    virtual const T& Data() const = 0;
    // True and the stored value when the key exists; false and none otherwise. Never writes.
    virtual bool GetData(const std::string& dataId, std::optional<Value>& value) const = 0;
    // Replaces the value of the key or adds the key, then announces the change.
    virtual void SetData(const std::string& dataId, Value value) = 0;
    // Takes `newData` as the whole content, without announcing a change.
    virtual void LoadData(T newData) = 0;
};

}  // namespace QuorVella
