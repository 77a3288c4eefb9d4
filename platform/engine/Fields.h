#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class GameObject;
class Transform;
class Component;
class ScriptableObject;

// How a serialised reference to a scene object or component is read back and written out.
struct ReferenceSlot {
    // Assigns the target found on `object` (the field's type decides which component); returns
    // false when the object holds nothing of that type.
    std::function<bool(GameObject* object, std::string_view componentType)> assign;
    // The object the field currently points at (for saving), or nullptr.
    std::function<GameObject*()> currentObject;
    // The type name of the component the field currently points at ("" for a game object).
    std::function<std::string()> currentComponentType;
};

// How a field that names a data asset is read back and written out.
struct AssetSlot {
    // Loads the named asset into the field (throws when it cannot).
    std::function<void(const std::string& name)> load;
    // The name of the asset the field holds, or "".
    std::function<std::string()> currentName;
    // The asset itself, for copies that keep the very same asset (clones of objects).
    std::function<std::shared_ptr<ScriptableObject>()>     current;
    std::function<void(std::shared_ptr<ScriptableObject>)> assign;
};

// The values a field may hold, both ends included. A loaded value outside them (or a float that is
// not a number) is refused with the field's name, as a value of the wrong kind is; a field's
// domain is declared where the field is, in its `Reflect`.
template <class T>
struct FieldRange {
    T min;
    T max;
};

// The range's text for messages: "a whole number from 1 to 2147483647", "a number from 0 to 1e+06".
std::string DescribeFieldRange(double min, double max, bool whole);

// The visitor each component's `Reflect` method walks: one declaration of the serialised fields
// serves loading scenes, cloning objects and dumping them for debugging.
class Fields {
public:
    enum class Mode { Load, Save };
    virtual ~Fields() = default;

    virtual Mode GetMode() const = 0;
    bool         IsLoading() const { return GetMode() == Mode::Load; }

    template <class T>
    void Field(std::string_view name, T& value);
    // A field with a domain: when loading, a value outside `range` is refused (RefuseValue).
    template <class T>
    void Field(std::string_view name, T& value, const FieldRange<T>& range);

    // Refuses the value just loaded into the field `name`, which should be `expected`; throws the
    // reader's own error, naming its text and the field.
    [[noreturn]] virtual void RefuseValue(std::string_view name, std::string_view expected) = 0;

    // Primitive visitors. When loading, an absent field leaves the value as it is.
    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, int32_t& value) = 0;
    virtual void Visit(std::string_view name, int64_t& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, double& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, glm::vec2& value) = 0;
    virtual void Visit(std::string_view name, glm::vec3& value) = 0;
    virtual void Visit(std::string_view name, glm::vec4& value) = 0;
    virtual void Visit(std::string_view name, glm::quat& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void VisitReference(std::string_view name, ReferenceSlot& slot) = 0;
    virtual void VisitAsset(std::string_view name, AssetSlot& slot) = 0;

    // Structure: a nested record, or a list whose elements are visited with an empty name.
    // Begin* return false when loading and the field is absent (End* is then not called).
    virtual bool BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginArray(std::string_view name, size_t& count) = 0;
    virtual void EndArray() = 0;
};

template <class T>
concept Reflectable = requires(T& value, Fields& fields) {
    value.Reflect(fields);
};

template <class T>
struct FieldTraits;

template <class T>
requires std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
    std::is_same_v<T, glm::quat> || std::is_same_v<T, Color>
struct FieldTraits<T> {
    static void Visit(Fields& fields, std::string_view name, T& value) { fields.Visit(name, value); }
};

// Enumerations are stored as their integer values.
template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
    static void Visit(Fields& fields, std::string_view name, T& value) {
        int64_t raw = static_cast<int64_t>(value);
        fields.Visit(name, raw);
        if (fields.IsLoading()) {
            value = static_cast<T>(raw);
        }
    }
};

template <class T>
requires Reflectable<T> &&(!std::is_base_of_v<Object, T>)struct FieldTraits<T> {
    static void Visit(Fields& fields, std::string_view name, T& value) {
        if (fields.BeginObject(name)) {
            value.Reflect(fields);
            fields.EndObject();
        }
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Visit(Fields& fields, std::string_view name, std::vector<T>& values) {
        size_t count = values.size();
        if (!fields.BeginArray(name, count)) {
            return;
        }
        if (fields.IsLoading()) {
            values.resize(count);
        }
        for (auto& value : values) {
            FieldTraits<T>::Visit(fields, "", value);
        }
        fields.EndArray();
    }
};

namespace detail {
// Resolves a reference to T on a game object (defined in GameObject.h, where the types are whole).
template <class T>
T*          ResolveReference(GameObject* object, std::string_view componentType);
GameObject* OwnerObject(Object* target);
std::string ComponentTypeName(Object* target);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static void Visit(Fields& fields, std::string_view name, Ref<T>& ref) {
        ReferenceSlot slot;
        slot.assign = [&ref](GameObject* object, std::string_view componentType) {
            T* target = detail::ResolveReference<T>(object, componentType);
            ref.Reset(target);
            return target != nullptr;
        };
        slot.currentObject = [&ref]() -> GameObject* {
            T* target = ref.Get();
            if (target == nullptr) {
                return nullptr;
            }
            if constexpr (std::is_base_of_v<Object, T>) {
                return detail::OwnerObject(target);
            } else {
                return detail::OwnerObject(dynamic_cast<Object*>(target));
            }
        };
        slot.currentComponentType = [&ref]() -> std::string {
            T* target = ref.Get();
            if (target == nullptr) {
                return {};
            }
            if constexpr (std::is_base_of_v<Object, T>) {
                return detail::ComponentTypeName(target);
            } else {
                return detail::ComponentTypeName(dynamic_cast<Object*>(target));
            }
        };
        fields.VisitReference(name, slot);
    }
};

template <class T>
void Fields::Field(std::string_view name, T& value) {
    FieldTraits<T>::Visit(*this, name, value);
}

template <class T>
void Fields::Field(std::string_view name, T& value, const FieldRange<T>& range) {
    FieldTraits<T>::Visit(*this, name, value);
    if (!IsLoading()) {
        return;
    }
    if constexpr (std::is_enum_v<T>) {
        const auto raw = static_cast<int64_t>(value);
        if (raw < static_cast<int64_t>(range.min) || raw > static_cast<int64_t>(range.max)) {
            RefuseValue(name, DescribeFieldRange(static_cast<double>(range.min),
                                                 static_cast<double>(range.max), true));
        }
    } else {
        // Written so that a float that is not a number falls outside too.
        if (!(value >= range.min && value <= range.max)) {
            RefuseValue(name, DescribeFieldRange(static_cast<double>(range.min),
                                                 static_cast<double>(range.max), std::is_integral_v<T>));
        }
    }
}

}  // namespace Engine
