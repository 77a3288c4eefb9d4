#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Declares a data asset's registered type name inside its class body; pair it with
// ENGINE_REGISTER_ASSET in the .cpp.
#define ENGINE_ASSET(NameText)                                                                               \
public:                                                                                                      \
    static constexpr std::string_view StaticTypeName = NameText;                                             \
    std::string_view                  TypeName() const override {                                            \
        return StaticTypeName;                                                              \
    }                                                                                                        \
                                                                                                             \
private:

// A data asset: a record of serialised fields kept as a text resource
// {"type": "<TypeName>", "fields": {...}} and loaded by name through Resources.
class ScriptableObject : public Object {
public:
    virtual std::string_view TypeName() const { return "ScriptableObject"; }
    virtual void             Reflect(Fields& /*fields*/) {}
};

class AssetFactory {
public:
    using Creator = std::function<std::shared_ptr<ScriptableObject>()>;
    static void                              Register(std::string_view typeName, Creator creator);
    static std::shared_ptr<ScriptableObject> Create(std::string_view typeName);
};

namespace detail {
template <class T>
struct AssetRegistration {
    AssetRegistration() {
        AssetFactory::Register(T::StaticTypeName, [] { return std::make_shared<T>(); });
    }
};
// Loads a named data asset for a field (defined with Resources).
std::shared_ptr<ScriptableObject> LoadAssetForField(const std::string& name);
}  // namespace detail

// A field holding a data asset is written as the asset's name.
template <class T>
requires std::is_base_of_v<ScriptableObject, T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Visit(Fields& fields, std::string_view name, std::shared_ptr<T>& value) {
        AssetSlot slot;
        slot.load = [&value](const std::string& assetName) {
            auto asset = std::dynamic_pointer_cast<T>(detail::LoadAssetForField(assetName));
            if (!asset) {
                throw ArgumentException("asset '" + assetName + "' is not a " +
                                        std::string(T::StaticTypeName));
            }
            value = std::move(asset);
        };
        slot.currentName = [&value]() { return value ? value->name() : std::string(); };
        slot.current = [&value]() -> std::shared_ptr<ScriptableObject> { return value; };
        slot.assign = [&value](std::shared_ptr<ScriptableObject> asset) {
            value = std::dynamic_pointer_cast<T>(std::move(asset));
        };
        fields.VisitAsset(name, slot);
    }
};

}  // namespace Engine

#define ENGINE_REGISTER_ASSET(Type)                                                                          \
    static const ::Engine::detail::AssetRegistration<Type> ENGINE_REGISTER_CONCAT(s_assetRegistration_,      \
                                                                                  __LINE__) {}
#ifndef ENGINE_REGISTER_CONCAT
#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
#endif
