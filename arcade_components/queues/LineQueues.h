#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Fields;
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class ILineQueueCharacter;

// The lines in front of a device where characters wait to be served, shared by the exchanger and
// the checkout counter. Each line starts at a head position of the scene and extends behind it
// along one direction. A newcomer first requests a place (pending: it walks there), then acquires
// it on arrival (queued: first in, first out); only the head is served, and when it releases its
// place everybody behind moves up. Pending requests are re-targeted whenever their line changes,
// so that walkers spread over the lines.
//
// A character destroyed while pending or queued is dropped from its line and its request as soon
// as the device next looks (every operation, and DropDestroyed once a frame), so a destroyed head
// never blocks the line behind it.
class LineQueues {
public:
    struct QueuePositionRequest {
        Engine::Ref<ILineQueueCharacter> Npc;
        int32_t                          QueueIndex = 0;
        int32_t                          Turn = 0;
    };
    // (line index, turn)
    using Position = std::pair<int32_t, int32_t>;

    // The scene fields "_linePositions" and "_lineDirection" of the device.
    void Reflect(Engine::Fields& fields);

    // One empty line per head position; earlier lines and requests are forgotten. False when the
    // scene gives no head position (the device cannot serve anybody).
    bool Build();
    bool IsBuilt() const { return !_npcQueues.empty(); }

    const std::vector<Engine::Ref<Engine::Transform>>& LineQueuePositions() const { return _linePositions; }
    std::vector<Engine::Ref<Engine::Transform>>&       LineQueuePositions() { return _linePositions; }
    const glm::vec3&                                   LineDirection() const { return _lineDirection; }
    void set_LineDirection(const glm::vec3& direction) { _lineDirection = direction; }

    // Where turn `turn` of line `queueIndex` stands: the head's world position plus the direction
    // (taken as it is, not normalised) times gap × turn.
    glm::vec3 LinePlace(int32_t queueIndex, int32_t turn, float gap) const;

    // Where the next newcomer goes: a line with the fewest characters, of those the one with the
    // fewest pending requests (ties keep line order); the turn counts joined characters only.
    // Throws InvalidOperationException when there is no line.
    Position GetNextQueuePosition();
    // Gives a newcomer a provisional place and records its request. A character that already has
    // a pending request here is refused (ArgumentException) and its first request stays.
    Position RequestLinePosition(ILineQueueCharacter* npc);
    // The newcomer arrived: it joins the back of its requested line, and the line's other pending
    // requests are re-targeted. Throws KeyNotFoundException without a pending request.
    void AcquireLinePosition(ILineQueueCharacter* npc);
    // The served character leaves its line: the line's pending requests are re-targeted and
    // everybody behind moves up. A character in no line changes nothing but the log.
    void ReleaseLinePosition(ILineQueueCharacter* npc);
    // Re-targets, in the pending map's order, every request for line `queueIndex`.
    void RefreshQueueRequests(int32_t queueIndex);
    // Tells every character of line `queueIndex` its turn, from the head.
    void RefreshQueues(int32_t queueIndex);

    // Drops destroyed characters from the lines and the requests, moves the lines they left up
    // and re-targets those lines' requests. Costs one liveness check per character.
    void DropDestroyed();

    int32_t LineCount() const { return static_cast<int32_t>(_npcQueues.size()); }
    // Characters that joined line `queueIndex`.
    int32_t QueuedCount(int32_t queueIndex) const;
    // The character at `turn` of line `queueIndex`, or nullptr (also when destroyed).
    ILineQueueCharacter*                                 QueuedAt(int32_t queueIndex, int32_t turn) const;
    const Engine::Dictionary<int, QueuePositionRequest>& QueueRequests() const { return _queueRequests; }

private:
    struct Member {
        Engine::Ref<ILineQueueCharacter> npc;
        int                              instanceId = 0;
    };

    static int InstanceIdOf(const ILineQueueCharacter* npc);
    void       RequireLines() const;
    Position   NextPosition() const;
    bool       DropDestroyedFromLine(int32_t queueIndex);

    std::vector<Engine::Ref<Engine::Transform>>   _linePositions;  // the head of each line
    glm::vec3                                     _lineDirection{0, 0, -1};
    std::vector<std::deque<Member>>               _npcQueues;        // one per head position
    Engine::Dictionary<int, QueuePositionRequest> _queueRequests;    // by the character's instance id
    std::vector<int32_t>                          _pendingPerLine;   // requests per line, kept in step
    std::vector<int>                              _retargetScratch;  // ids of one re-targeting pass
};

}  // namespace TembuPavro::Arcade
