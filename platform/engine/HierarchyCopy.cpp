#include "platform/engine/HierarchyCopy.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ScriptableObject.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine::detail {

namespace {

// One value of a saved record. A record is an Object entry, its members and an End; a nested
// object or list is the same, and a vector is a list of its numbers, as in the scene form.
enum class Kind : uint8_t { Bool, Whole, Number, Text, Null, Reference, Asset, Object, List, End };

struct Entry {
    Kind     kind = Kind::Null;
    bool     read = false;  // asked for by the loading walk
    bool     dead = false;  // a member written again later under the same name
    uint32_t name = 0;      // in the text pool
    uint32_t nameLength = 0;
    uint32_t end = 0;     // Object, List: the index of its End
    uint32_t index = 0;   // Text: in the text pool; Reference, Asset: in their tables
    uint32_t length = 0;  // Text: its length; List: its elements
    union {
        bool    flag;
        int64_t whole;
        double  number;
    };
    Entry() : whole(0) {}
};

struct SavedReference {
    bool     inside = false;  // the target is the original or below it: `path` leads to it
    int      instanceId = 0;  // otherwise the target itself
    uint32_t path = 0;        // child indices from the root, in the index pool
    uint32_t pathLength = 0;
    uint32_t componentType = 0;  // in the text pool; "" for the object itself
    uint32_t componentTypeLength = 0;
};

struct SavedComponent {
    std::string_view type;  // the registered type name, a static text
    bool             enabled = true;
    uint32_t         record = 0;  // its Object entry
};

struct SavedObject {
    const GameObject* source = nullptr;
    int               parent = -1;  // in the saved objects
    uint32_t          name = 0;
    uint32_t          nameLength = 0;
    uint32_t          tag = 0;  // "Untagged" is not kept
    uint32_t          tagLength = 0;
    bool              tagged = false;
    int               layer = 0;
    bool              active = true;
    uint32_t          transform = 0;  // the transform's record
    uint32_t          firstComponent = 0;
    uint32_t          componentCount = 0;
    uint32_t          subtreeEnd = 0;  // the saved object after this one's descendants
};

// A reference read while building, resolved once the whole copy exists.
struct PendingReference {
    std::function<bool(GameObject*, std::string_view)> assign;
    uint32_t                                           reference = 0;
    int                                                object = 0;  // the saved object holding it
    uint32_t                                           fieldPath = 0;
    uint32_t                                           fieldPathLength = 0;
};

}  // namespace

class HierarchyCopyState {
public:
    std::vector<Entry>                             entries;
    std::string                                    texts;
    std::vector<int>                               indices;
    std::vector<SavedReference>                    references;
    std::vector<std::shared_ptr<ScriptableObject>> assets;
    std::vector<SavedComponent>                    components;
    std::vector<SavedObject>                       objects;
    std::vector<PendingReference>                  pending;
    const GameObject*                              original = nullptr;

    void Clear() {
        entries.clear();
        texts.clear();
        indices.clear();
        references.clear();
        assets.clear();
        components.clear();
        objects.clear();
        pending.clear();
        original = nullptr;
    }

    uint32_t AddText(std::string_view text) {
        const auto at = static_cast<uint32_t>(texts.size());
        texts.append(text);
        return at;
    }
    std::string_view Text(uint32_t at, uint32_t length) const {
        return std::string_view(texts).substr(at, length);
    }
    std::string_view NameOf(const Entry& entry) const { return Text(entry.name, entry.nameLength); }

    // The source that errors name, as the scene form's clone named it.
    std::string Source() const {
        return fmt::format("clone of '{}'", Text(objects.front().name, objects.front().nameLength));
    }
    // "Root/Child", from the original's root, as the scene form's builder names objects.
    std::string ObjectPath(int object) const {
        std::string path;
        for (int at = object; at >= 0; at = objects[static_cast<size_t>(at)].parent) {
            const SavedObject&     saved = objects[static_cast<size_t>(at)];
            const std::string_view name = Text(saved.name, saved.nameLength);
            path = path.empty() ? std::string(name) : fmt::format("{}/{}", name, path);
        }
        return path;
    }
    [[noreturn]] void Fail(int object, std::string_view field, std::string_view what) const {
        if (field.empty()) {
            throw ContentException(fmt::format("{}: object '{}': {}", Source(), ObjectPath(object), what));
        }
        throw ContentException(
            fmt::format("{}: object '{}': field '{}': {}", Source(), ObjectPath(object), field, what));
    }
};

namespace {

// The walk that saves: each value becomes an entry. A member written twice under one name keeps
// the last value, as a scene form's object would.
class TapeWriter final : public Fields {
public:
    explicit TapeWriter(HierarchyCopyState& state) : _state(state) {}

    // Starts a record; returns its Object entry.
    uint32_t Begin() {
        _frames.clear();
        const auto at = static_cast<uint32_t>(_state.entries.size());
        _state.entries.emplace_back().kind = Kind::Object;
        _frames.push_back(Frame{at, 0, 0});
        return at;
    }
    void Finish() { Close(); }

    Mode GetMode() const override { return Mode::Save; }

    [[noreturn]] void RefuseValue(std::string_view name, std::string_view expected) override {
        throw FormatException(fmt::format("field '{}' should be {}.", name, expected));
    }

    void Visit(std::string_view name, bool& value) override { Add(name, Kind::Bool).flag = value; }
    void Visit(std::string_view name, int32_t& value) override { Add(name, Kind::Whole).whole = value; }
    void Visit(std::string_view name, int64_t& value) override { Add(name, Kind::Whole).whole = value; }
    void Visit(std::string_view name, float& value) override { AddFloat(name, value); }
    void Visit(std::string_view name, double& value) override { Add(name, Kind::Number).number = value; }
    void Visit(std::string_view name, std::string& value) override {
        Entry& entry = Add(name, Kind::Text);
        entry.index = _state.AddText(value);
        entry.length = static_cast<uint32_t>(value.size());
    }
    void Visit(std::string_view name, glm::vec2& value) override { Floats(name, {value.x, value.y}); }
    void Visit(std::string_view name, glm::vec3& value) override {
        Floats(name, {value.x, value.y, value.z});
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Floats(name, {value.x, value.y, value.z, value.w});
    }
    void Visit(std::string_view name, glm::quat& value) override {
        Floats(name, {value.x, value.y, value.z, value.w});
    }
    void Visit(std::string_view name, Color& value) override {
        Floats(name, {value.r, value.g, value.b, value.a});
    }

    void VisitReference(std::string_view name, ReferenceSlot& slot) override {
        GameObject* const target = slot.currentObject();
        if (target == nullptr) {
            Add(name, Kind::Null);
            return;
        }
        SavedReference    saved;
        const std::string component = slot.currentComponentType();
        saved.componentType = _state.AddText(component);
        saved.componentTypeLength = static_cast<uint32_t>(component.size());
        if (!InsideOriginal(target, saved)) {
            saved.instanceId = target->GetInstanceID();
        }
        Entry& entry = Add(name, Kind::Reference);
        entry.index = static_cast<uint32_t>(_state.references.size());
        _state.references.push_back(saved);
    }
    void VisitAsset(std::string_view name, AssetSlot& slot) override {
        // A clone keeps the very asset, even one made in code or renamed.
        std::shared_ptr<ScriptableObject> held = slot.current();
        if (!held) {
            Add(name, Kind::Null);
            return;
        }
        Entry& entry = Add(name, Kind::Asset);
        entry.index = static_cast<uint32_t>(_state.assets.size());
        _state.assets.push_back(std::move(held));
    }

    bool BeginObject(std::string_view name) override {
        Open(name, Kind::Object);
        return true;
    }
    void EndObject() override { Close(); }
    bool BeginArray(std::string_view name, size_t& /*count*/) override {
        Open(name, Kind::List);
        return true;
    }
    void EndArray() override { Close(); }

private:
    struct Frame {
        uint32_t entry;      // the Object or List entry
        uint32_t elements;   // written so far, for a list
        uint64_t namesSeen;  // a bit per member name's hash, for an object
    };

    Entry& Add(std::string_view name, Kind kind) {
        Frame& top = _frames.back();
        if (_state.entries[top.entry].kind == Kind::List) {
            ++top.elements;
        } else {
            const uint64_t bit = uint64_t{1} << ((name.size() * 31 + (name.empty() ? 0 : name.back())) & 63);
            if ((top.namesSeen & bit) != 0) {
                Replace(top, name);
            }
            top.namesSeen |= bit;
        }
        Entry& entry = _state.entries.emplace_back();
        entry.kind = kind;
        entry.name = _state.AddText(name);
        entry.nameLength = static_cast<uint32_t>(name.size());
        return entry;
    }
    // Marks an earlier member of `frame` named `name` as replaced by the one about to be written.
    void Replace(const Frame& frame, std::string_view name) {
        auto at = static_cast<size_t>(frame.entry) + 1;
        while (at < _state.entries.size()) {
            Entry& member = _state.entries[at];
            if (!member.dead && _state.NameOf(member) == name) {
                member.dead = true;
            }
            at = member.kind == Kind::Object || member.kind == Kind::List ? member.end + 1 : at + 1;
        }
    }
    void AddFloat(std::string_view name, float value) {
        // The scene form has no numbers that are not finite: such a float is written as null.
        if (std::isfinite(value)) {
            Add(name, Kind::Number).number = value;
        } else {
            Add(name, Kind::Null);
        }
    }
    void Floats(std::string_view name, std::initializer_list<float> values) {
        Open(name, Kind::List);
        for (const float value : values) {
            AddFloat({}, value);
        }
        Close();
    }
    void Open(std::string_view name, Kind kind) {
        const auto at = static_cast<uint32_t>(_state.entries.size());
        Add(name, kind);
        _frames.push_back(Frame{at, 0, 0});
    }
    void Close() {
        const Frame top = _frames.back();
        _frames.pop_back();
        const auto end = static_cast<uint32_t>(_state.entries.size());
        _state.entries.emplace_back().kind = Kind::End;
        Entry& opened = _state.entries[top.entry];
        opened.end = end;
        opened.length = top.elements;
    }

    // Whether `target` is the original or below it; if so, notes the child indices leading to it.
    bool InsideOriginal(const GameObject* target, SavedReference& saved) {
        const Transform* const root = _state.original->transform();
        const size_t           first = _state.indices.size();
        for (const Transform* at = target->transform(); at != nullptr; at = at->parent()) {
            if (at == root) {
                std::reverse(_state.indices.begin() + static_cast<std::ptrdiff_t>(first),
                             _state.indices.end());
                saved.inside = true;
                saved.path = static_cast<uint32_t>(first);
                saved.pathLength = static_cast<uint32_t>(_state.indices.size() - first);
                return true;
            }
            if (at->parent() != nullptr) {
                _state.indices.push_back(at->GetSiblingIndex());
            }
        }
        _state.indices.resize(first);
        return false;
    }

    HierarchyCopyState& _state;
    std::vector<Frame>  _frames;
};

// The walk that loads: each field asked for is looked up among the saved record's members, with the
// scene form's reader's rules for what a field of each kind accepts and how it refuses.
class TapeReader final : public Fields {
public:
    explicit TapeReader(HierarchyCopyState& state) : _state(state) {}

    // Starts reading the record at `entry` of the saved object `object`; `label` begins every field
    // path ("transform", or the component's type name).
    void Begin(uint32_t entry, int object, std::string_view label) {
        _frames.clear();
        _object = object;
        _label = label;
        _frames.push_back(Frame{entry, entry + 1, 0, 0});
    }
    // Warns about the record's members that nothing read.
    void Finish() {
        ReportUnread(0);
        _frames.clear();
    }

    Mode GetMode() const override { return Mode::Load; }

    [[noreturn]] void RefuseValue(std::string_view name, std::string_view expected) override {
        Mismatch(name, expected);
    }

    void Visit(std::string_view name, bool& value) override {
        if (const Entry* entry = Child(name)) {
            if (entry->kind != Kind::Bool) {
                Mismatch(name, "true or false");
            }
            value = entry->flag;
        }
    }
    void Visit(std::string_view name, int32_t& value) override {
        if (const Entry* entry = Child(name)) {
            const int64_t whole = Whole(name, *entry);
            if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
                Mismatch(name, "a whole number that fits 32 bits");
            }
            value = static_cast<int32_t>(whole);
        }
    }
    void Visit(std::string_view name, int64_t& value) override {
        if (const Entry* entry = Child(name)) {
            value = Whole(name, *entry);
        }
    }
    void Visit(std::string_view name, float& value) override {
        if (const Entry* entry = Child(name)) {
            const double number = Number(name, *entry);
            if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
                Mismatch(name, "a number that fits a float");
            }
            value = static_cast<float>(number);
        }
    }
    void Visit(std::string_view name, double& value) override {
        if (const Entry* entry = Child(name)) {
            value = Number(name, *entry);
        }
    }
    void Visit(std::string_view name, std::string& value) override {
        if (const Entry* entry = Child(name)) {
            if (entry->kind != Kind::Text) {
                Mismatch(name, "a text");
            }
            value.assign(_state.Text(entry->index, entry->length));
        }
    }
    void Visit(std::string_view name, glm::vec2& value) override {
        Floats(name, &value.x, 2, 2, "a list of 2 numbers");
    }
    void Visit(std::string_view name, glm::vec3& value) override {
        Floats(name, &value.x, 3, 3, "a list of 3 numbers");
    }
    void Visit(std::string_view name, glm::vec4& value) override {
        Floats(name, &value.x, 4, 4, "a list of 4 numbers");
    }
    void Visit(std::string_view name, glm::quat& value) override {
        float        parts[4] = {0, 0, 0, 1};
        const size_t count = Floats(name, parts, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        if (count == 3) {
            value = Quaternion::Euler(glm::vec3(parts[0], parts[1], parts[2]));
        } else if (count == 4) {
            value = glm::normalize(glm::quat(parts[3], parts[0], parts[1], parts[2]));
        }
    }
    void Visit(std::string_view name, Color& value) override {
        float parts[4] = {0, 0, 0, 1};
        if (Floats(name, parts, 3, 4, "a colour [r, g, b] or [r, g, b, a]") != 0) {
            value = Color(parts[0], parts[1], parts[2], parts[3]);
        }
    }

    void VisitReference(std::string_view name, ReferenceSlot& slot) override {
        const Entry* entry = Child(name);
        if (entry == nullptr) {
            return;
        }
        if (entry->kind != Kind::Reference) {
            Error(name, "expected a reference {\"ref\": \"path\"}");
        }
        const std::string path = FieldPath(name);
        PendingReference  pending;
        pending.assign = slot.assign;
        pending.reference = entry->index;
        pending.object = _object;
        pending.fieldPath = _state.AddText(path);
        pending.fieldPathLength = static_cast<uint32_t>(path.size());
        _state.pending.push_back(std::move(pending));
    }
    void VisitAsset(std::string_view name, AssetSlot& slot) override {
        const Entry* entry = Child(name);
        if (entry == nullptr) {
            return;
        }
        if (entry->kind == Kind::Asset) {
            slot.assign(_state.assets[entry->index]);
            return;
        }
        if (entry->kind != Kind::Text) {
            Error(name, "expected the name of an asset");
        }
        try {
            slot.load(std::string(_state.Text(entry->index, entry->length)));
        } catch (const ContentException&) {
            throw;
        } catch (const std::exception& error) {
            Error(name, error.what());
        }
    }

    bool BeginObject(std::string_view name) override {
        const Entry* entry = Child(name);
        if (entry == nullptr) {
            return false;
        }
        if (entry->kind != Kind::Object) {
            Mismatch(name, "an object");
        }
        Push(*entry);
        return true;
    }
    void EndObject() override {
        ReportUnread(_frames.size() - 1);
        _frames.pop_back();
    }
    bool BeginArray(std::string_view name, size_t& count) override {
        const Entry* entry = Child(name);
        if (entry == nullptr) {
            return false;
        }
        if (entry->kind != Kind::List) {
            Mismatch(name, "a list");
        }
        count = entry->length;
        Push(*entry);
        return true;
    }
    void EndArray() override { _frames.pop_back(); }

private:
    struct Frame {
        uint32_t entry;    // the Object or List entry
        uint32_t next;     // an object: where the next member is looked for first; a list: its next element
        uint32_t element;  // a list: the index of its next element
        uint32_t given;    // this frame's own place in its parent: the element index, or the name entry
    };

    bool     IsList(const Frame& frame) const { return _state.entries[frame.entry].kind == Kind::List; }
    uint32_t After(uint32_t at) const {
        const Entry& entry = _state.entries[at];
        return entry.kind == Kind::Object || entry.kind == Kind::List ? entry.end + 1 : at + 1;
    }

    // The member `name` of the open object, or the next element of the open list; nullptr when
    // absent or null. Marks the member as read.
    const Entry* Child(std::string_view name) {
        Frame&         top = _frames.back();
        const uint32_t end = _state.entries[top.entry].end;
        Entry*         found = nullptr;
        if (IsList(top)) {
            if (top.next < end) {
                found = &_state.entries[top.next];
                _lastIndex = top.element;
                top.next = After(top.next);
            }
            ++top.element;
        } else {
            // Members are mostly asked for in the order they were written: look from the last one on.
            found = FindMember(top.next, end, name);
            if (found == nullptr) {
                found = FindMember(top.entry + 1, top.next, name);
            }
            if (found != nullptr) {
                found->read = true;
                top.next = After(static_cast<uint32_t>(found - _state.entries.data()));
            }
        }
        return found != nullptr && found->kind != Kind::Null ? found : nullptr;
    }
    Entry* FindMember(uint32_t from, uint32_t to, std::string_view name) {
        for (uint32_t at = from; at < to; at = After(at)) {
            Entry& member = _state.entries[at];
            if (!member.dead && _state.NameOf(member) == name) {
                return &member;
            }
        }
        return nullptr;
    }

    void Push(const Entry& entry) {
        const auto at = static_cast<uint32_t>(&entry - _state.entries.data());
        // A list's element is named by its index, an object's member by its own name.
        const uint32_t given = IsList(_frames.back()) ? _lastIndex : at;
        _frames.push_back(Frame{at, at + 1, 0, given});
    }

    // The path of frame `depth`: the label, then member names and element indices.
    std::string Label(size_t depth) const {
        if (depth == 0) {
            return std::string(_label);
        }
        const std::string parent = Label(depth - 1);
        const Frame&      frame = _frames[depth];
        if (IsList(_frames[depth - 1])) {
            return fmt::format("{}[{}]", parent, frame.given);
        }
        const std::string_view name = _state.NameOf(_state.entries[frame.given]);
        return parent.empty() ? std::string(name) : fmt::format("{}.{}", parent, name);
    }
    // The path of the field `name` of the open object (or of the element Child gave last).
    std::string FieldPath(std::string_view name) const {
        const std::string label = Label(_frames.size() - 1);
        if (IsList(_frames.back())) {
            return fmt::format("{}[{}]", label, _lastIndex);
        }
        return label.empty() ? std::string(name) : fmt::format("{}.{}", label, name);
    }

    [[noreturn]] void Error(std::string_view name, std::string_view what) const {
        _state.Fail(_object, FieldPath(name), what);
    }
    [[noreturn]] void Mismatch(std::string_view name, std::string_view expected) const {
        Error(name, fmt::format("expected {}", expected));
    }

    int64_t Whole(std::string_view name, const Entry& entry) const {
        if (entry.kind == Kind::Whole) {
            return entry.whole;
        }
        if (entry.kind == Kind::Number) {
            // 2.0 is a whole number written with a fraction; 2.5 is not one.
            const double number = entry.number;
            if (std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
                return static_cast<int64_t>(number);
            }
        }
        Mismatch(name, "a whole number");
    }
    double Number(std::string_view name, const Entry& entry) const {
        if (entry.kind == Kind::Whole) {
            return static_cast<double>(entry.whole);
        }
        if (entry.kind != Kind::Number) {
            Mismatch(name, "a number");
        }
        return entry.number;
    }
    // A list of minCount to maxCount numbers into `out`; how many, or 0 when the field is absent.
    size_t Floats(std::string_view name, float* out, size_t minCount, size_t maxCount,
                  std::string_view expected) {
        const Entry* list = Child(name);
        if (list == nullptr) {
            return 0;
        }
        if (list->kind != Kind::List || list->length < minCount || list->length > maxCount) {
            Mismatch(name, expected);
        }
        const auto first = static_cast<uint32_t>(list - _state.entries.data()) + 1;
        size_t     count = 0;
        for (uint32_t at = first; at < list->end; at = After(at)) {
            const Entry& element = _state.entries[at];
            if (element.kind == Kind::Null) {
                Mismatch(name, "a number");
            }
            out[count++] = static_cast<float>(Number(name, element));
        }
        return count;
    }

    void ReportUnread(size_t depth) const {
        const Frame& frame = _frames[depth];
        if (IsList(frame)) {
            return;
        }
        const uint32_t end = _state.entries[frame.entry].end;
        for (uint32_t at = frame.entry + 1; at < end; at = After(at)) {
            const Entry& member = _state.entries[at];
            if (!member.read && !member.dead) {
                const std::string      label = Label(depth);
                const std::string_view key = _state.NameOf(member);
                Debug::LogWarning(
                    fmt::format("{}: object '{}': unknown field '{}' is ignored", _state.Source(),
                                _state.ObjectPath(_object),
                                label.empty() ? std::string(key) : fmt::format("{}.{}", label, key)));
            }
        }
    }

    HierarchyCopyState& _state;
    std::vector<Frame>  _frames;
    int                 _object = 0;
    std::string_view    _label;
    uint32_t            _lastIndex = 0;  // the element Child gave last
};

// The states of the copies under way, one per nesting level (a clone whose component clones as it
// wakes), kept with their storage for the next clone at that level.
std::vector<std::unique_ptr<HierarchyCopyState>>& SpareStates() {
    static std::vector<std::unique_ptr<HierarchyCopyState>> spares;
    return spares;
}

void SaveObject(HierarchyCopyState& state, TapeWriter& writer, const GameObject* object, int parent) {
    const auto index = static_cast<int>(state.objects.size());
    {
        SavedObject saved;
        saved.source = object;
        saved.parent = parent;
        saved.name = state.AddText(object->name());
        saved.nameLength = static_cast<uint32_t>(object->name().size());
        if (object->tag() != "Untagged") {
            saved.tagged = true;
            saved.tag = state.AddText(object->tag());
            saved.tagLength = static_cast<uint32_t>(object->tag().size());
        }
        saved.layer = object->layer();
        saved.active = object->activeSelf();
        state.objects.push_back(saved);
    }
    const uint32_t transform = writer.Begin();
    object->transform()->Reflect(writer);
    writer.Finish();
    const auto firstComponent = static_cast<uint32_t>(state.components.size());
    for (const auto& component : object->components()) {
        if (!component->IsAlive() || component.get() == object->transform()) {
            continue;
        }
        SavedComponent saved;
        saved.type = component->TypeName();
        saved.enabled = component->IsEnabledSelf();
        saved.record = writer.Begin();
        component->Reflect(writer);
        writer.Finish();
        state.components.push_back(saved);
    }
    SavedObject& saved = state.objects[static_cast<size_t>(index)];
    saved.transform = transform;
    saved.firstComponent = firstComponent;
    saved.componentCount = static_cast<uint32_t>(state.components.size()) - firstComponent;
    for (const Transform* child : object->transform()->children()) {
        SaveObject(state, writer, child->gameObject(), index);
    }
    state.objects[static_cast<size_t>(index)].subtreeEnd = static_cast<uint32_t>(state.objects.size());
}

GameObject* BuildObject(HierarchyCopyState& state, TapeReader& reader, int index, Transform* parent,
                        int sceneHandle, std::vector<GameObject*>* roots) {
    const SavedObject& saved = state.objects[static_cast<size_t>(index)];
    GameObject* const  object =
        Runtime::NewGameObject(std::string(state.Text(saved.name, saved.nameLength)), parent, sceneHandle);
    if (roots != nullptr) {
        roots->push_back(object);
    }
    if (saved.tagged) {
        object->set_tag(std::string(state.Text(saved.tag, saved.tagLength)));
    }
    if (saved.layer != 0) {
        object->set_layer(saved.layer);
    }
    if (!saved.active) {
        object->SetActive(false);  // no callbacks while the lifecycle is suspended
    }
    reader.Begin(saved.transform, index, "transform");
    object->transform()->Reflect(reader);
    reader.Finish();
    for (uint32_t i = 0; i < saved.componentCount; ++i) {
        const SavedComponent& entry = state.components[saved.firstComponent + i];
        if (entry.type == "Transform") {
            state.Fail(index, fmt::format("components[{}]", i),
                       "the transform is given under \"transform\", not as a component");
        }
        std::shared_ptr<Component> component = ComponentFactory::Create(entry.type);
        if (!component) {
            state.Fail(index, fmt::format("components[{}]", i),
                       fmt::format("unknown component type '{}'", entry.type));
        }
        if (!entry.enabled) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                behaviour->set_enabled(false);
            }
        }
        Component* const raw = component.get();
        AddComponentPrepared(object, std::move(component));
        // A component that saved nothing is not walked again, as a scene entry without fields.
        if (state.entries[entry.record].end != entry.record + 1) {
            reader.Begin(entry.record, index, entry.type);
            raw->Reflect(reader);
            reader.Finish();
        }
    }
    for (auto child = static_cast<uint32_t>(index) + 1; child < saved.subtreeEnd;
         child = state.objects[child].subtreeEnd) {
        BuildObject(state, reader, static_cast<int>(child), object->transform(), sceneHandle, nullptr);
    }
    return object;
}

}  // namespace

HierarchyCopy::HierarchyCopy() {
    auto& spares = SpareStates();
    if (spares.empty()) {
        _state = std::make_unique<HierarchyCopyState>();
    } else {
        _state = std::move(spares.back());
        spares.pop_back();
    }
}

HierarchyCopy::~HierarchyCopy() {
    _state->Clear();
    SpareStates().push_back(std::move(_state));
}

void HierarchyCopy::Take(const GameObject* original) {
    _state->Clear();
    _state->original = original;
    TapeWriter writer(*_state);
    SaveObject(*_state, writer, original, -1);
}

GameObject* HierarchyCopy::Build(Transform* parent, int sceneHandle, std::vector<GameObject*>& roots) {
    TapeReader reader(*_state);
    return BuildObject(*_state, reader, 0, parent, sceneHandle, &roots);
}

void HierarchyCopy::ResolveReferences(GameObject* root) {
    HierarchyCopyState& state = *_state;
    for (const PendingReference& pending : state.pending) {
        const SavedReference&  saved = state.references[pending.reference];
        const std::string_view field = state.Text(pending.fieldPath, pending.fieldPathLength);
        GameObject*            target = nullptr;
        if (saved.inside) {
            Transform* at = root->transform();
            for (uint32_t i = 0; i < saved.pathLength && at != nullptr; ++i) {
                const int child = state.indices[saved.path + i];
                at = child >= 0 && child < at->childCount() ? at->GetChild(child) : nullptr;
            }
            target = at != nullptr ? at->gameObject() : nullptr;
        } else {
            target = OwnerObject(Object::FindByInstanceId(saved.instanceId));
        }
        if (target == nullptr) {
            if (!saved.inside) {
                state.Fail(pending.object, field, fmt::format("no live object with id {}", saved.instanceId));
            }
            std::string path;
            for (uint32_t i = 0; i < saved.pathLength; ++i) {
                path += fmt::format("{}#{}", i == 0 ? "" : "/", state.indices[saved.path + i]);
            }
            state.Fail(pending.object, field, fmt::format("no object at '{}'", path));
        }
        const std::string_view type = state.Text(saved.componentType, saved.componentTypeLength);
        if (!pending.assign(target, type)) {
            state.Fail(pending.object, field,
                       fmt::format("'{}' has no {} the field can hold", target->HierarchyPath(),
                                   type.empty() ? std::string_view("component") : type));
        }
    }
}

}  // namespace Engine::detail
