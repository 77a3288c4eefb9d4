#include "foundation/utils/studio/JsonRecord.h"

#include "platform/engine/Errors.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella::Scripts::Core::Files {
namespace {

using Json = nlohmann::ordered_json;

// A float written as the shortest text that reads back as the same float ("0.1", not
// "0.10000000149011612").
Json FloatJson(float value) {
    if (!std::isfinite(value)) {
        return Json(static_cast<double>(value));  // written as null, as JSON has no such numbers
    }
    return Json(std::stod(fmt::format("{}", value)));
}

class Writer final : public Engine::Fields {
public:
    Writer() : _root(Json::object()) { _stack.push_back(&_root); }

    Mode        GetMode() const override { return Mode::Save; }
    std::string Text() const { return _root.dump(); }

    void Visit(std::string_view name, bool& value) override { Put(name, Json(value)); }
    void Visit(std::string_view name, int32_t& value) override { Put(name, Json(value)); }
    void Visit(std::string_view name, int64_t& value) override { Put(name, Json(value)); }
    void Visit(std::string_view name, float& value) override { Put(name, FloatJson(value)); }
    void Visit(std::string_view name, double& value) override { Put(name, Json(value)); }
    void Visit(std::string_view name, std::string& value) override { Put(name, Json(value)); }
    void Visit(std::string_view name, glm::vec2& value) override {
        Put(name, Json{{"x", FloatJson(value.x)}, {"y", FloatJson(value.y)}});
    }
    void Visit(std::string_view name, glm::vec3& value) override {
        Put(name, Json{{"x", FloatJson(value.x)}, {"y", FloatJson(value.y)}, {"z", FloatJson(value.z)}});
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Put(name, Json{{"x", FloatJson(value.x)},
                       {"y", FloatJson(value.y)},
                       {"z", FloatJson(value.z)},
                       {"w", FloatJson(value.w)}});
    }
    void Visit(std::string_view name, glm::quat& value) override {
        Put(name, Json{{"x", FloatJson(value.x)},
                       {"y", FloatJson(value.y)},
                       {"z", FloatJson(value.z)},
                       {"w", FloatJson(value.w)}});
    }
    void Visit(std::string_view name, Engine::Color& value) override {
        Put(name, Json{{"r", FloatJson(value.r)},
                       {"g", FloatJson(value.g)},
                       {"b", FloatJson(value.b)},
                       {"a", FloatJson(value.a)}});
    }
    void VisitReference(std::string_view name, Engine::ReferenceSlot&) override { Unsupported(name); }
    void VisitAsset(std::string_view name, Engine::AssetSlot&) override { Unsupported(name); }

    bool BeginObject(std::string_view name) override {
        _stack.push_back(&Add(name, Json::object()));
        return true;
    }
    void EndObject() override { _stack.pop_back(); }
    bool BeginArray(std::string_view name, size_t& /*count*/) override {
        _stack.push_back(&Add(name, Json::array()));
        return true;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    // Only the innermost container grows while its children are written, so the pointers on the
    // stack (to it and its ancestors) stay valid.
    Json& Add(std::string_view name, Json value) {
        Json& top = *_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        Json& slot = top[std::string(name)];
        slot = std::move(value);
        return slot;
    }
    void Put(std::string_view name, Json value) { Add(name, std::move(value)); }

    [[noreturn]] static void Unsupported(std::string_view name) {
        throw Engine::NotSupportedException(
            fmt::format("Field '{0}' refers to a scene object or asset, which a file cannot hold.", name));
    }

    Json               _root;
    std::vector<Json*> _stack;
};

class Reader final : public Engine::Fields {
public:
    Reader(const Json& root, std::string_view source) : _source(source) { _stack.push_back({&root, "", 0}); }

    Mode GetMode() const override { return Mode::Load; }

    void Visit(std::string_view name, bool& value) override {
        if (const Json* node = Find(name)) {
            if (!node->is_boolean()) {
                Mismatch(name, "true or false");
            }
            value = node->get<bool>();
        }
    }
    void Visit(std::string_view name, int32_t& value) override {
        if (const Json* node = Find(name)) {
            const int64_t whole = Whole(name, *node);
            if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
                Mismatch(name, "a whole number that fits 32 bits");
            }
            value = static_cast<int32_t>(whole);
        }
    }
    void Visit(std::string_view name, int64_t& value) override {
        if (const Json* node = Find(name)) {
            value = Whole(name, *node);
        }
    }
    void Visit(std::string_view name, float& value) override {
        if (const Json* node = Find(name)) {
            value = static_cast<float>(Number(name, *node));
        }
    }
    void Visit(std::string_view name, double& value) override {
        if (const Json* node = Find(name)) {
            value = Number(name, *node);
        }
    }
    void Visit(std::string_view name, std::string& value) override {
        if (const Json* node = Find(name)) {
            if (!node->is_string()) {
                Mismatch(name, "a text");
            }
            value = node->get<std::string>();
        }
    }
    void Visit(std::string_view name, glm::vec2& value) override {
        Floats(name, {"x", "y"}, {&value.x, &value.y});
    }
    void Visit(std::string_view name, glm::vec3& value) override {
        Floats(name, {"x", "y", "z"}, {&value.x, &value.y, &value.z});
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Floats(name, {"x", "y", "z", "w"}, {&value.x, &value.y, &value.z, &value.w});
    }
    void Visit(std::string_view name, glm::quat& value) override {
        Floats(name, {"x", "y", "z", "w"}, {&value.x, &value.y, &value.z, &value.w});
    }
    void Visit(std::string_view name, Engine::Color& value) override {
        Floats(name, {"r", "g", "b", "a"}, {&value.r, &value.g, &value.b, &value.a});
    }
    void VisitReference(std::string_view name, Engine::ReferenceSlot&) override {
        throw Engine::NotSupportedException(fmt::format(
            "{0}: field '{1}' refers to a scene object, which a file cannot hold.", _source, name));
    }
    void VisitAsset(std::string_view name, Engine::AssetSlot&) override {
        throw Engine::NotSupportedException(
            fmt::format("{0}: field '{1}' refers to an asset, which a file cannot hold.", _source, name));
    }

    bool BeginObject(std::string_view name) override {
        const Json* node = Find(name);
        if (node == nullptr) {
            return false;
        }
        if (!node->is_object()) {
            Mismatch(name, "an object");
        }
        _stack.push_back({node, std::string(name), 0});
        return true;
    }
    void EndObject() override { _stack.pop_back(); }
    bool BeginArray(std::string_view name, size_t& count) override {
        const Json* node = Find(name);
        if (node == nullptr) {
            return false;
        }
        if (!node->is_array()) {
            Mismatch(name, "a list");
        }
        count = node->size();
        _stack.push_back({node, std::string(name), 0});
        return true;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    struct Frame {
        const Json* node;
        std::string name;
        size_t      next;  // the next element of an array
    };

    // The member (or, inside a list, the next element); nullptr when absent or JSON null.
    const Json* Find(std::string_view name) {
        Frame&      top = _stack.back();
        const Json* found = nullptr;
        if (top.node->is_array()) {
            if (top.next < top.node->size()) {
                found = &(*top.node)[top.next];
            }
            ++top.next;
        } else {
            const auto at = top.node->find(name);
            if (at != top.node->end()) {
                found = &*at;
            }
        }
        return found != nullptr && !found->is_null() ? found : nullptr;
    }

    int64_t Whole(std::string_view name, const Json& node) const {
        if (node.is_number_integer()) {
            if (node.is_number_unsigned() &&
                node.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                Mismatch(name, "a whole number that fits 64 bits");
            }
            return node.get<int64_t>();
        }
        Mismatch(name, "a whole number");
    }

    double Number(std::string_view name, const Json& node) const {
        if (!node.is_number()) {
            Mismatch(name, "a number");
        }
        return node.get<double>();
    }

    void Floats(std::string_view name, std::initializer_list<const char*> keys,
                std::initializer_list<float*> targets) {
        if (!BeginObject(name)) {
            return;
        }
        auto target = targets.begin();
        for (const char* key : keys) {
            Visit(key, **target);
            ++target;
        }
        EndObject();
    }

    [[noreturn]] void Mismatch(std::string_view name, std::string_view expected) const {
        std::string path;
        for (size_t i = 1; i < _stack.size(); ++i) {
            path += _stack[i].name.empty() ? "[]" : _stack[i].name;
            path += '.';
        }
        path += name.empty() ? "[]" : std::string(name);
        throw Engine::FormatException(
            fmt::format("{0}: field '{1}' should be {2}.", _source, path, expected));
    }

    std::string        _source;
    std::vector<Frame> _stack;
};

}  // namespace

std::string JsonRecord::Write(const std::function<void(Engine::Fields&)>& reflect) {
    Writer writer;
    reflect(writer);
    return writer.Text();
}

void JsonRecord::Read(std::string_view text, std::string_view source,
                      const std::function<void(Engine::Fields&)>& reflect) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw Engine::FormatException(fmt::format("{0} is not valid JSON: {1}", source, error.what()));
    }
    if (!root.is_object()) {
        throw Engine::FormatException(fmt::format("{0} does not hold a JSON object.", source));
    }
    Reader reader(root, source);
    reflect(reader);
}

}  // namespace QuorVella::Scripts::Core::Files
