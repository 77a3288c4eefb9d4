/*
 * A character passes through two stages here: a request keyed by its instance id while it walks,
 * then a member of one line's deque once it arrives. When a character joins or leaves a line, that
 * line's walkers are re-targeted, and a departure also renumbers those still standing in it.
 * _npcQueues and _pendingPerLine share the line as their index, and the counters must match the
 * requests, because NextPosition breaks ties with them. Build has to run before a place can be
 * requested.
 */
#include "arcade_components/queues/LineQueues.h"

#include "arcade_components/queues/ILineQueueCharacter.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <limits>

namespace TembuPavro::Arcade {

void LineQueues::Reflect(Engine::Fields& fields) {
    fields.Field("_linePositions", _linePositions);
    fields.Field("_lineDirection", _lineDirection);
}

// The three containers are emptied before the check, so a failed build leaves IsBuilt false and no
// request pointing at a line that is gone.
bool LineQueues::Build() {
    _npcQueues.clear();
    _queueRequests.Clear();
    _pendingPerLine.clear();
    if (_linePositions.empty()) {
        return false;
    }
    _npcQueues.resize(_linePositions.size());
    _pendingPerLine.assign(_linePositions.size(), 0);
    return true;
}

glm::vec3 LineQueues::LinePlace(int32_t queueIndex, int32_t turn, float gap) const {
    if (queueIndex < 0 || queueIndex >= static_cast<int32_t>(_linePositions.size())) {
        throw Engine::ArgumentOutOfRangeException("Line " + std::to_string(queueIndex) +
                                                  " is not one of the device's line positions.");
    }
    const Engine::Transform* const head = _linePositions[static_cast<size_t>(queueIndex)].Get();
    if (head == nullptr) {
        throw Engine::MissingReferenceException("The head position of line " + std::to_string(queueIndex) +
                                                " is missing from the scene.");
    }
    // With the default direction (0, 0, -1), a head at the origin and a gap of 1.5, turn 2 stands
    // at (0, 0, -3), while turn 0 is the head position itself whatever the gap.
    return head->position() + _lineDirection * (gap * static_cast<float>(turn));
}

// The cast yields null both for a null npc and for a character that is not an Engine object, so
// both end in the same exception.
int LineQueues::InstanceIdOf(const ILineQueueCharacter* npc) {
    const auto* const object = dynamic_cast<const Engine::Object*>(npc);
    if (object == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'npc')");
    }
    return object->GetInstanceID();
}

void LineQueues::RequireLines() const {
    if (_npcQueues.empty()) {
        throw Engine::InvalidOperationException(
            "The device has no line: give it at least one line position in the scene.");
    }
}

LineQueues::Position LineQueues::GetNextQueuePosition() {
    RequireLines();
    // Although the caller only asks for a place, this can run characters' callbacks, since a line
    // that lost a destroyed member is re-targeted and renumbered here.
    DropDestroyed();
    return NextPosition();
}

LineQueues::Position LineQueues::NextPosition() const {
    // The fewest characters of any line, then among those lines the fewest pending requests; a
    // strict comparison keeps the earlier line on ties, as a stable ordering would.
    int32_t best = -1;
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (best < 0) {
            best = line;
            continue;
        }
        const size_t here = _npcQueues[static_cast<size_t>(line)].size();
        const size_t least = _npcQueues[static_cast<size_t>(best)].size();
        if (here < least || (here == least && _pendingPerLine[static_cast<size_t>(line)] <
                                                  _pendingPerLine[static_cast<size_t>(best)])) {
            best = line;
        }
    }
    return {best, QueuedCount(best)};
}

LineQueues::Position LineQueues::RequestLinePosition(ILineQueueCharacter* npc) {
    const int id = InstanceIdOf(npc);
    RequireLines();
    DropDestroyed();
    const Position next = NextPosition();
    // Add comes before the counter because it throws for a character that already has a request;
    // the counter then stays in step with the map.
    _queueRequests.Add(id,
                       QueuePositionRequest{Engine::Ref<ILineQueueCharacter>(npc), next.first, next.second});
    ++_pendingPerLine[static_cast<size_t>(next.first)];
    Core::PavroManager::CoordinatorLogger()->Info(
        "ResourceExchanger : RequestLinePosition({2}) - QueueIndex {0} - Turn {1}", next.first, next.second,
        id);
    return next;
}

void LineQueues::AcquireLinePosition(ILineQueueCharacter* npc) {
    const int id = InstanceIdOf(npc);
    DropDestroyed();
    // Copied, not referenced, because the entry is removed below while its line and turn are still
    // needed for the log.
    const QueuePositionRequest request = _queueRequests.At(id);
    const int32_t              line = request.QueueIndex;
    _queueRequests.Remove(id);
    --_pendingPerLine[static_cast<size_t>(line)];
    std::deque<Member>& queue = _npcQueues[static_cast<size_t>(line)];
    queue.push_back(Member{Engine::Ref<ILineQueueCharacter>(npc), id});
    // The turn comes from the line's present length, not from the request, since others may have
    // joined while this character walked.
    npc->RefreshQueueTurn(static_cast<int32_t>(queue.size()) - 1);
    RefreshQueueRequests(line);
    Core::PavroManager::CoordinatorLogger()->Info(
        "ResourceExchanger : AcquireLinePosition({2}) - QueueIndex {0} - Turn {1}", request.QueueIndex,
        request.Turn, id);
}

void LineQueues::ReleaseLinePosition(ILineQueueCharacter* npc) {
    const int id = InstanceIdOf(npc);
    DropDestroyed();
    for (int32_t line = 0; line < LineCount(); ++line) {
        std::deque<Member>& queue = _npcQueues[static_cast<size_t>(line)];
        const auto          found = std::find_if(queue.begin(), queue.end(),
                                                 [id](const Member& member) { return member.instanceId == id; });
        if (found == queue.end()) {
            continue;
        }
        // The leaver is the head by contract; removing the leaver itself (not blindly the head)
        // keeps a wrong call from serving someone else's place away.
        queue.erase(found);
        // The erase has already shortened the line, so walkers are weighed against its new length
        // and get their new turns before the queued characters are told theirs.
        RefreshQueueRequests(line);
        RefreshQueues(line);
        break;
    }
    Core::PavroManager::CoordinatorLogger()->Info("ResourceExchanger : ReleaseLinePosition({0})", id);
}

void LineQueues::RefreshQueueRequests(int32_t queueIndex) {
    // The ids to handle are fixed before the pass; a character's callback may come back into the
    // queues, so the scratch list is taken out of the member while in use.
    std::vector<int> ids = std::move(_retargetScratch);
    ids.clear();
    for (const auto& [id, request] : _queueRequests) {
        if (request.QueueIndex == queueIndex) {
            ids.push_back(id);
        }
    }
    for (const int id : ids) {
        if (_queueRequests.Find(id) == nullptr) {
            continue;  // acquired or dropped by a callback of this pass
        }
        // The request still counts for its old line while its new place is computed.
        const Position              next = NextPosition();
        QueuePositionRequest* const request = _queueRequests.Find(id);
        if (request == nullptr) {
            continue;
        }
        --_pendingPerLine[static_cast<size_t>(request->QueueIndex)];
        ++_pendingPerLine[static_cast<size_t>(next.first)];
        request->QueueIndex = next.first;
        request->Turn = next.second;
        // The counters and the stored place are updated before the callback, so a character that
        // calls back into the queues finds them consistent. The request pointer is not used
        // afterwards, as such a call may remove the entry.
        if (ILineQueueCharacter* const character = request->Npc.Get()) {
            character->RefreshLineQueueRequest(next.first, next.second);
        }
    }
    ids.clear();
    // A nested pass during a callback may have left its own list in the member; the one with the
    // larger capacity is kept for reuse.
    if (_retargetScratch.capacity() < ids.capacity()) {
        _retargetScratch = std::move(ids);
    }
}

// Everyone in the line is told, including those whose turn did not change, so characters must
// accept a repeated turn.
void LineQueues::RefreshQueues(int32_t queueIndex) {
    const std::deque<Member>& queue = _npcQueues.at(static_cast<size_t>(queueIndex));
    // By index: a character's callback may change the line.
    for (size_t turn = 0; turn < queue.size(); ++turn) {
        if (ILineQueueCharacter* const character = queue[turn].npc.Get()) {
            character->RefreshQueueTurn(static_cast<int32_t>(turn));
        }
    }
}

bool LineQueues::DropDestroyedFromLine(int32_t queueIndex) {
    std::deque<Member>& queue = _npcQueues[static_cast<size_t>(queueIndex)];
    const size_t        before = queue.size();
    // Members are judged by their Ref alone; the order of the survivors is kept, so each moves up
    // by the number of dropped characters ahead of it.
    std::erase_if(queue, [](const Member& member) { return member.npc.Get() == nullptr; });
    return queue.size() != before;
}

void LineQueues::DropDestroyed() {
    // Pending requests first, so the lines' re-targeting below counts only live walkers.
    for (auto it = _queueRequests.begin(); it != _queueRequests.end(); ++it) {
        if (it->second.Npc.Get() == nullptr) {
            // A dropped request only lowers its line's counter: turns count joined characters, so
            // no other walker's turn depends on it.
            --_pendingPerLine[static_cast<size_t>(it->second.QueueIndex)];
            // The id is copied out first, because the key belongs to the entry being removed.
            const int id = it->first;
            _queueRequests.Remove(id);  // removal during the walk is safe
        }
    }
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (DropDestroyedFromLine(line)) {
            RefreshQueueRequests(line);
            RefreshQueues(line);
        }
    }
}

// A line index outside the built lines throws std::out_of_range; a negative one does too, as the
// cast turns it into a huge value.
int32_t LineQueues::QueuedCount(int32_t queueIndex) const {
    return static_cast<int32_t>(_npcQueues.at(static_cast<size_t>(queueIndex)).size());
}

// Only the turn is treated leniently: past the end or negative it gives nullptr, while a bad line
// index throws.
ILineQueueCharacter* LineQueues::QueuedAt(int32_t queueIndex, int32_t turn) const {
    const std::deque<Member>& queue = _npcQueues.at(static_cast<size_t>(queueIndex));
    if (turn < 0 || static_cast<size_t>(turn) >= queue.size()) {
        return nullptr;
    }
    return queue[static_cast<size_t>(turn)].npc.Get();
}

}  // namespace TembuPavro::Arcade
