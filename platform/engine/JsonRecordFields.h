#pragma once

#include "platform/engine/Fields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// The parsed JSON the engine's readers walk. Objects keep their members in document order, so what
// a reader reports (unknown fields, the first bad member) follows the file.
using JsonValue = nlohmann::ordered_json;

// Deeper nesting than this is refused when parsing: the readers walk a value recursively, and
// nothing the game reads comes close.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`. On failure returns false with `problem` saying why in a sentence fragment fit to
// follow a file name ("not valid JSON: syntax error at line 3, column 7 ..."); quoted values in
// it are cut short, and a number too large for a double, or nesting deeper than kMaxJsonDepth,
// is a failure like any other.
bool ParseJsonText(std::string_view text, JsonValue& value, std::string& problem);

// `text` in quotes, cut to `limit` characters (then "...") so a huge or deeply nested value never
// lands whole in a message.
std::string QuoteShort(std::string_view text, size_t limit = 40);

// How a record's fields are spelled in JSON. Scenes and prefabs write vectors, rotations and
// colours as lists ([1, 2, 3]); the studio's record files write them with named members
// ({"x": 1, "y": 2, "z": 3}, {"r", "g", "b", "a"}). A field path names a list element by its
// index ("waves[1].count") or, in the record files' messages, as "[]" ("machines.[].id").
struct JsonRecordStyle {
    enum class Vectors { Lists, NamedMembers };
    enum class ElementPaths { Indexed, Anonymous };
    Vectors      vectors = Vectors::Lists;
    ElementPaths elementPaths = ElementPaths::Indexed;
};

// Reads a record's declared fields (its `Reflect(Fields&)`) out of a JSON object. A field the text
// does not name, or names as null, keeps its value. Whole numbers may be written with a zero
// fraction (2.0); floats are read as numbers of any kind.
//
// A value of the wrong kind calls `fail` with the field's path and what the field should hold
// ("a whole number", "true or false"); `fail` throws the caller's own error, so each format keeps
// its own messages. Members the record never asked for are reported to `unknown`, when given,
// once the object holding them has been read (members of the root: by ReportUnknownMembers).
//
// References to scene objects and assets are not part of a plain record: this reader refuses
// them; the scene loader derives a reader that resolves them.
class JsonRecordReader : public Fields {
public:
    using Failure = std::function<void(const std::string& fieldPath, std::string_view expected)>;
    using UnknownMember = std::function<void(const std::string& fieldPath)>;

    // `source` names the text in the reader's own messages; `label` starts every field path
    // ("" for none, "Settings" for "Settings.speed").
    JsonRecordReader(const JsonValue& root, JsonRecordStyle style, std::string source, Failure fail,
                     std::string label = {});

    void SetUnknownMemberHandler(UnknownMember unknown) { _unknown = std::move(unknown); }
    // Reports the root's members that nothing read (nested objects report theirs as they end).
    void ReportUnknownMembers();

    Mode GetMode() const override { return Mode::Load; }

    void              Visit(std::string_view name, bool& value) override;
    void              Visit(std::string_view name, int32_t& value) override;
    void              Visit(std::string_view name, int64_t& value) override;
    void              Visit(std::string_view name, float& value) override;
    void              Visit(std::string_view name, double& value) override;
    void              Visit(std::string_view name, std::string& value) override;
    void              Visit(std::string_view name, glm::vec2& value) override;
    void              Visit(std::string_view name, glm::vec3& value) override;
    void              Visit(std::string_view name, glm::vec4& value) override;
    void              Visit(std::string_view name, glm::quat& value) override;
    void              Visit(std::string_view name, Color& value) override;
    void              VisitReference(std::string_view name, ReferenceSlot& slot) override;
    void              VisitAsset(std::string_view name, AssetSlot& slot) override;
    [[noreturn]] void RefuseValue(std::string_view name, std::string_view expected) override;

    bool BeginObject(std::string_view name) override;
    void EndObject() override;
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override;

protected:
    // The member `name` of the open object, or the next element of the open list; nullptr when
    // absent or null. Marks the member as read.
    const JsonValue* Child(std::string_view name);
    // The path of the field `name` of the open object (or of the element Child last gave).
    std::string        FieldPath(std::string_view name) const;
    [[noreturn]] void  Mismatch(std::string_view name, std::string_view expected) const;
    int64_t            Whole(std::string_view name, const JsonValue& value) const;
    double             Number(std::string_view name, const JsonValue& value) const;
    const std::string& Source() const { return _source; }

private:
    struct Frame {
        const JsonValue*  node;
        std::string       label;     // the path of this object or list
        size_t            next = 0;  // the next element of a list
        std::vector<bool> read;      // per member of an object: asked for by the record
    };

    void PushFrame(const JsonValue* node, std::string label);
    void ReportUnread(const Frame& frame);
    void Members(std::string_view name, std::initializer_list<const char*> keys,
                 std::initializer_list<float*> targets);
    // A list of minCount to maxCount numbers into `out`; false when the field is absent.
    bool Floats(std::string_view name, float* out, size_t minCount, size_t maxCount,
                std::string_view expected);

    JsonRecordStyle    _style;
    std::string        _source;
    Failure            _fail;
    UnknownMember      _unknown;
    std::vector<Frame> _stack;
    size_t             _lastIndex = 0;  // the element Child gave last
    size_t             _lastCount = 0;  // the numbers Floats read last
};

// Writes a record's declared fields into a JSON object, members in declaration order. Floats are
// written as the shortest text that reads back as the same float ("0.1", not
// "0.10000000149011612"); a float that is not finite is written as null, as JSON has no such
// numbers. References to scene objects and assets are refused, as a file cannot hold them; the
// scene loader derives a writer that spells them.
class JsonRecordWriter : public Fields {
public:
    JsonRecordWriter(JsonValue& root, JsonRecordStyle style);

    Mode GetMode() const override { return Mode::Save; }

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int32_t& value) override;
    void Visit(std::string_view name, int64_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, glm::vec2& value) override;
    void Visit(std::string_view name, glm::vec3& value) override;
    void Visit(std::string_view name, glm::vec4& value) override;
    void Visit(std::string_view name, glm::quat& value) override;
    void Visit(std::string_view name, Color& value) override;
    void VisitReference(std::string_view name, ReferenceSlot& slot) override;
    void VisitAsset(std::string_view name, AssetSlot& slot) override;
    // Never called: a writer loads nothing.
    [[noreturn]] void RefuseValue(std::string_view name, std::string_view expected) override;

    bool BeginObject(std::string_view name) override;
    void EndObject() override;
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override;

protected:
    // Sets the member `name` of the open object (or appends to the open list).
    void Put(std::string_view name, JsonValue value);

private:
    JsonValue& Add(std::string_view name, JsonValue value);
    void       Floats(std::string_view name, std::initializer_list<const char*> keys,
                      std::initializer_list<float> values);

    JsonRecordStyle         _style;
    std::vector<JsonValue*> _stack;
};

}  // namespace Engine
