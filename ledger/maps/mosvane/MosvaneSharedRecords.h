#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads and writes lists and tables of shared records through the kit's JSON fields, which carry
// records by value: each element is wrapped for the walk and unwrapped again. Included by the
// document's sources only.
namespace TembuPavro::Mosvane::detail {

template <class T>
struct SharedRecord {
    std::shared_ptr<T> value;

    void Reflect(MetaKit::JsonFields& json) {
        if (!value) {
            value = std::make_shared<T>();
        }
        value->Reflect(json);
    }
};

template <class T>
void ReflectShared(MetaKit::JsonFields& json, std::string_view key, std::vector<std::shared_ptr<T>>& list) {
    std::vector<SharedRecord<T>> records;
    if (json.IsWriting()) {
        records.reserve(list.size());
        for (const std::shared_ptr<T>& item : list) {
            records.push_back(SharedRecord<T>{item});
        }
    }
    json(key, records);
    if (!json.IsWriting()) {
        list.clear();
        for (SharedRecord<T>& record : records) {
            list.push_back(std::move(record.value));
        }
    }
}

template <class T>
void ReflectShared(MetaKit::JsonFields& json, std::string_view key,
                   Engine::Dictionary<std::string, std::shared_ptr<T>>& table) {
    Engine::Dictionary<std::string, SharedRecord<T>> records;
    if (json.IsWriting()) {
        for (const auto& [name, item] : table) {
            records.Add(name, SharedRecord<T>{item});
        }
    }
    json(key, records);
    if (!json.IsWriting()) {
        table.Clear();
        for (auto& [name, record] : records) {
            table.Add(name, std::move(record.value));
        }
    }
}

}  // namespace TembuPavro::Mosvane::detail
