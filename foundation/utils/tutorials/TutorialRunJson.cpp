/*
 * Turns a tutorial run into JSON text and back. Writing visits the records in order and gives each
 * an object tagged with its type name, adding the extra members its concrete class has. Reading
 * checks the outer object first, then rebuilds one record per array element, choosing the class
 * from that tag. Type names are matched through ToString in both directions, so the two sides stay
 * in step. Malformed input surfaces as a FormatException, which for a bad record carries its index
 * in the list.
 */
#include "foundation/utils/tutorials/TutorialRunJson.h"

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialAbandoned.h"
#include "foundation/utils/tutorials/states/TutorialAccepted.h"
#include "foundation/utils/tutorials/states/TutorialCompleted.h"
#include "foundation/utils/tutorials/states/TutorialDeclined.h"
#include "foundation/utils/tutorials/states/TutorialError.h"
#include "foundation/utils/tutorials/states/TutorialStepCompleted.h"
#include "foundation/utils/tutorials/states/TutorialStepSkipped.h"
#include "foundation/utils/tutorials/states/TutorialStepStarted.h"
#include "foundation/utils/tutorials/states/TutorialUnstarted.h"
#include "platform/engine/Errors.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace MetaKit::Tembu::UI::Tutorials {

namespace {

using Json = nlohmann::json;

// Finds the type by comparing the text with ToString of each value from 0 to Error, so the match
// is exact and case sensitive: "StepStarted" gives 3, "stepstarted" gives none. Error has to stay
// the highest enumerator, because a value above it would be written but not found here.
std::optional<TutorialStateType> TypeNamed(const std::string& name) {
    for (int32_t value = 0; value <= static_cast<int32_t>(TutorialStateType::Error); ++value) {
        const auto type = static_cast<TutorialStateType>(value);
        if (ToString(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, which
// WriteState checks before calling.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "Unknown error.";
    }
}

// The step index of a record that has one, or none.
std::optional<int32_t> StepIndexOf(const States::ITutorialState& state) {
    if (const auto* started = dynamic_cast<const States::TutorialStepStarted*>(&state)) {
        return started->StepIndex();
    }
    if (const auto* skipped = dynamic_cast<const States::TutorialStepSkipped*>(&state)) {
        return skipped->StepIndex();
    }
    // Completed here means a finished step; the record for a finished tutorial has no index and
    // falls through to none.
    if (const auto* completed = dynamic_cast<const States::TutorialStepCompleted*>(&state)) {
        return completed->StepIndex();
    }
    if (const auto* abandoned = dynamic_cast<const States::TutorialAbandoned*>(&state)) {
        return abandoned->StepIndex();
    }
    return std::nullopt;
}

// Members that a record lacks are left out rather than written as null. A StepStarted record at
// step 2 gives "type", "id", "tutorial_id" and "step_index": 2, while an Accepted record gives
// just the first three.
Json WriteState(const States::ITutorialState& state) {
    Json json = {{"type", ToString(state.Type())}, {"id", state.Id()}, {"tutorial_id", state.TutorialId()}};
    // Tests whether there is an index, not its value, so step 0 is written too.
    if (const std::optional<int32_t> stepIndex = StepIndexOf(state)) {
        json["step_index"] = *stepIndex;
    }
    if (const auto* abandoned = dynamic_cast<const States::TutorialAbandoned*>(&state)) {
        json["animate"] = abandoned->Animate();
    }
    if (const auto* error = dynamic_cast<const States::TutorialError*>(&state)) {
        // An error record may carry no exception, as when the runner meets a state type it does
        // not know. ReadState turns the absent member back into a null pointer.
        if (error->Exception()) {
            json["exception"] = MessageOf(error->Exception());
        }
    }
    return json;
}

// Reads a required member. A missing key and a value that cannot convert to T, such as text where
// a number is expected, both end as a FormatException with the record's index and the key, so the
// JSON library's own exceptions do not reach the caller.
template <class T>
T Member(const Json& json, const char* key, size_t index) {
    const auto it = json.find(key);
    if (it == json.end()) {
        throw Engine::FormatException(fmt::format("Tutorial run state {0} has no \"{1}\".", index, key));
    }
    try {
        return it->get<T>();
    } catch (const Json::exception&) {
        throw Engine::FormatException(
            fmt::format("Tutorial run state {0} has a malformed \"{1}\".", index, key));
    }
}

// Rebuilds one record under its stored id instead of making a new one. The type is settled first
// because it decides which further members are required: "step_index" for the three step records,
// and both "step_index" and "animate" for Abandoned.
TutorialRun::State ReadState(const Json& json, size_t index) {
    if (!json.is_object()) {
        throw Engine::FormatException(fmt::format("Tutorial run state {0} is not an object.", index));
    }
    const std::string                      typeName = Member<std::string>(json, "type", index);
    const std::optional<TutorialStateType> type = TypeNamed(typeName);
    if (!type) {
        throw Engine::FormatException(
            fmt::format("Tutorial run state {0} has the unknown type \"{1}\".", index, typeName));
    }
    std::string id = Member<std::string>(json, "id", index);
    std::string tutorialId = Member<std::string>(json, "tutorial_id", index);
    switch (*type) {
    case TutorialStateType::Unstarted:
        return std::make_shared<States::TutorialUnstarted>(std::move(id), std::move(tutorialId));
    case TutorialStateType::Accepted:
        return std::make_shared<States::TutorialAccepted>(std::move(id), std::move(tutorialId));
    case TutorialStateType::Declined:
        return std::make_shared<States::TutorialDeclined>(std::move(id), std::move(tutorialId));
    case TutorialStateType::StepStarted:
        return std::make_shared<States::TutorialStepStarted>(std::move(id), std::move(tutorialId),
                                                             Member<int32_t>(json, "step_index", index));
    case TutorialStateType::StepSkipped:
        return std::make_shared<States::TutorialStepSkipped>(std::move(id), std::move(tutorialId),
                                                             Member<int32_t>(json, "step_index", index));
    case TutorialStateType::StepCompleted:
        return std::make_shared<States::TutorialStepCompleted>(std::move(id), std::move(tutorialId),
                                                               Member<int32_t>(json, "step_index", index));
    case TutorialStateType::Abandoned:
        return std::make_shared<States::TutorialAbandoned>(std::move(id), std::move(tutorialId),
                                                           Member<int32_t>(json, "step_index", index),
                                                           Member<bool>(json, "animate", index));
    case TutorialStateType::Completed:
        return std::make_shared<States::TutorialCompleted>(std::move(id), std::move(tutorialId));
    case TutorialStateType::Error: {
        std::exception_ptr error;
        // The check for the key comes first because operator[] on a const object requires the key
        // to exist. Absent and null both mean an error record without an exception; any other
        // value has to be text.
        if (json.contains("exception") && !json["exception"].is_null()) {
            error = std::make_exception_ptr(Engine::Exception(Member<std::string>(json, "exception", index)));
        }
        return std::make_shared<States::TutorialError>(std::move(id), std::move(tutorialId),
                                                       std::move(error));
    }
    }
    // Each enumerator returns from the switch, so this is reached only if TypeNamed comes to
    // accept a type that has no case above.
    throw Engine::FormatException(
        fmt::format("Tutorial run state {0} has the unknown type \"{1}\".", index, typeName));
}

}  // namespace

// The list keeps the run's order, which matters because the last element is the state a reloaded
// run continues from. Ids and messages must be valid UTF-8, since dump throws for other bytes.
std::string TutorialRunJson::Write(const TutorialRun& run) {
    Json states = Json::array();
    for (const TutorialRun::State& state : run.States()) {
        states.push_back(WriteState(*state));
    }
    const Json json = {{"id", run.Id()}, {"tutorial_id", run.TutorialId()}, {"states", std::move(states)}};
    return json.dump();
}

TutorialRun TutorialRunJson::Read(std::string_view text) {
    // The last argument turns parse exceptions off, so broken text yields a discarded value that
    // the next check reports together with valid JSON of another kind, such as a list.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw Engine::FormatException("A stored tutorial run must be a JSON object.");
    }
    const auto id = json.find("id");
    const auto tutorialId = json.find("tutorial_id");
    const auto states = json.find("states");
    // Each iterator is compared with end before it is dereferenced. Refusing an empty list here
    // keeps the TutorialRun constructor from failing with an ArgumentException instead.
    if (id == json.end() || !id->is_string() || tutorialId == json.end() || !tutorialId->is_string() ||
        states == json.end() || !states->is_array() || states->empty()) {
        throw Engine::FormatException("A stored tutorial run needs the texts \"id\" and \"tutorial_id\" and "
                                      "a non-empty \"states\" list.");
    }
    std::vector<TutorialRun::State> read;
    for (size_t index = 0; index < states->size(); ++index) {
        // The first bad record stops the whole read; no partial run is returned.
        read.push_back(ReadState((*states)[index], index));
    }
    return TutorialRun(id->get<std::string>(), tutorialId->get<std::string>(), std::move(read));
}

}  // namespace MetaKit::Tembu::UI::Tutorials
