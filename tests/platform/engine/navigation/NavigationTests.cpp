/*
 * Tests navigation on a small floor plan: finding floor points, planning paths, and agents that
 * walk them under speed, acceleration and stopping rules. Surfaces bake rectangles into walkable
 * floor, queries and agents share that floor, and agents move as frames are stepped. The fixture
 * bakes its floor before any agent exists, while single tests change that order or the floor
 * itself. A second fixture starts with no floor and takes it from scene data.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshObstacle.h"
#include "platform/engine/navigation/NavMeshPath.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Two rooms, x < -1 and x > 1, joined by a doorway at 6 < z < 8 through the wall between them.
class NavigationTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        surface = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
        // Rectangles are given as centre and size along x and z. The rooms span x from -10 to -1
        // and from 1 to 10, with z from -10 to 10, and the doorway covers x from -1 to 1. The
        // three only touch at x = -1 and x = 1, and paths cross from one to the next there.
        surface->AddRectangle({-5.5f, 0, 0}, {9, 20});
        surface->AddRectangle({5.5f, 0, 0}, {9, 20});
        surface->AddRectangle({0, 0, 7}, {2, 2});
        surface->BuildNavMesh();
    }

    // The position is set before the agent is added, so the agent finds its place on the floor
    // from there and not from the origin.
    NavMeshAgent* MakeAgent(const glm::vec3& position) {
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->set_position(position);
        return walker->AddComponent<NavMeshAgent>();
    }

    // The small radius allows for rounding, so a point counts as on the floor when floor lies
    // within a thousandth of a unit.
    static bool OnFloor(const glm::vec3& point) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(point, hit, 1e-3f, NavMesh::AllAreas);
    }

    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, SamplePositionFindsTheNearestFloorPointWithinTheRadius) {
    struct Case {
        const char* name;
        glm::vec3   source;
        float       radius;
        bool        found;
        glm::vec3   position;
    };
    // For a miss, the expected position is the source itself. The last point shows it: the floor's
    // edge at x = -10 is 10 away, and the radius is 5. The point at x = -0.6 is 0.4 from the left
    // room and 1.6 from the right one, so the left edge wins.
    const Case cases[] = {
        {"on the floor", {-3, 0, 2}, 0.5f, true, {-3, 0, 2}},
        {"above the floor", {-3, 1, 2}, 1.5f, true, {-3, 0, 2}},
        {"in the wall, nearest to the left room", {-0.6f, 0, 0}, 1, true, {-1, 0, 0}},
        {"in the wall beside the doorway", {0, 0, 5.5f}, 1, true, {0, 0, 6}},
        {"too far out", {-20, 0, 0}, 5, false, {-20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.radius, NavMesh::AllAreas), c.found);
        EXPECT_EQ(hit.hit, c.found);
        EXPECT_NEAR(glm::distance(hit.position, c.position), 0, 1e-5f);
        if (c.found) {
            EXPECT_NEAR(hit.distance, glm::distance(c.source, c.position), 1e-5f);
        }
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-3, 0, 2}, hit, 1, 1 << 3));  // the floor is area 0
}

TEST_F(NavigationTest, APathThroughTheDoorwayBendsAtItsCorners) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    // The corners include both ends. The two between them are the doorway's near corners, since
    // the straight line at z = 0 would cross the wall. The count is asserted before the corners
    // are indexed.
    ASSERT_EQ(path.corners().size(), 4u);
    EXPECT_NEAR(glm::distance(path.corners()[1], glm::vec3(-1, 0, 6)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(path.corners()[2], glm::vec3(1, 0, 6)), 0, 1e-5f);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

    // Within one room the path is straight.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -8}, {-2, 0, 9}, NavMesh::AllAreas, path));
    // The same path object is used again, and its earlier four corners are replaced.
    EXPECT_EQ(path.corners().size(), 2u);
}

TEST_F(NavigationTest, AgentWalksAroundTheWallAndArrives) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    agent->set_speed(4);
    agent->set_acceleration(100);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // Each slanted leg runs 4 along x and 6 along z, about 7.21 long, and the doorway adds 2, so
    // the path is about 16.42 long.
    const float expected = 2 * std::sqrt(16.0f + 36.0f) + 2;
    EXPECT_NEAR(agent->remainingDistance(), expected, 1e-4f);
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(5, 0, 0)), 0, 1e-5f);

    float lastRemaining = agent->remainingDistance();
    bool  facedAlong = true;
    // The limit of 360 frames, 6 s at 60 frames a second, ends the loop even if the agent does not
    // arrive.
    for (int frame = 0; frame < 6 * 60 && agent->remainingDistance() > 0; ++frame) {
        StepFrames(1);
        const glm::vec3 position = agent->transform()->position();
        EXPECT_TRUE(OnFloor(position)) << "frame " << frame << " at " << position.x << ", " << position.z;
        EXPECT_LE(agent->remainingDistance(), lastRemaining + 1e-5f);
        EXPECT_LE(glm::length(agent->velocity()), agent->speed() + 1e-4f);
        // A velocity close to zero has no usable direction, and normalizing a zero vector would
        // give no valid result, so facing is checked only while the agent really moves.
        if (glm::length(agent->velocity()) > 0.1f) {
            facedAlong =
                facedAlong && glm::dot(agent->transform()->forward(), glm::normalize(agent->velocity())) > 0;
        }
        lastRemaining = agent->remainingDistance();
    }
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(glm::distance(agent->transform()->position(), glm::vec3(5, 0, 0)), 0, 1e-4f);
    EXPECT_TRUE(facedAlong);
    StepFrames(1);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    // Roughly the path at full speed, with a little for speeding up and braking.
    EXPECT_GT(Time::time(), expected / 4);
    EXPECT_LT(Time::time(), expected / 4 + 0.5f);
}

TEST_F(NavigationTest, AgentSpeedsUpByItsAccelerationAndStopsShortByTheStoppingDistance) {
    NavMeshAgent* agent = MakeAgent({-9, 0, -9});
    agent->set_speed(3);
    agent->set_acceleration(6);
    agent->set_stoppingDistance(2);
    ASSERT_TRUE(agent->SetDestination({-9, 0, 9}));
    StepFrames(1);
    // One frame of 1/60 s at acceleration 6 gives a speed of 0.1.
    EXPECT_NEAR(glm::length(agent->velocity()), 6.0f / 60.0f, 1e-4f);
    // Full speed takes 3 / 6 = 0.5 s, or 30 frames, so 60 more are well past it, and the 18 unit
    // walk is long enough that braking has not begun.
    StepFrames(60);
    EXPECT_NEAR(glm::length(agent->velocity()), 3.0f, 1e-4f);
    StepFrames(10 * 60);
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 1e-3f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    // Stopping short does not use up the path: it remains, with 2 units left on it.
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavigationTest, DestinationsOffTheFloorSnapNearbyAndFailFurtherOut) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-0.5f, 0, 0}));  // in the wall, within the agent's height of the floor
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(-1, 0, 0)), 0, 1e-5f);

    EXPECT_FALSE(agent->SetDestination({-5, 0, 13}));  // 3 beyond the room's edge
    // A refused destination changes nothing: the earlier target and its path stay in force.
    EXPECT_NEAR(glm::distance(agent->destination(), glm::vec3(-1, 0, 0)), 0, 1e-5f);
    EXPECT_TRUE(agent->hasPath());

    // Floor that no walk reaches.
    GameObject::Create("Island")->AddComponent<NavMeshSurface>()->AddRectangle({30, 0, 0}, {4, 4});
    GameObject::Find("Island")->GetComponent<NavMeshSurface>()->BuildNavMesh();
    // The island covers x from 28 to 32, far from the right room's edge at x = 10. The target lies
    // on baked floor, yet the call fails because no floor joins the two.
    EXPECT_FALSE(agent->SetDestination({30, 0, 0}));
}

TEST_F(NavigationTest, ADisabledAgentRefusesWithAnError) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    agent->set_enabled(false);
    LogCapture capture;
    EXPECT_FALSE(agent->SetDestination({-3, 0, 0}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "can only be called on an active agent"));
    EXPECT_FALSE(agent->isOnNavMesh());

    // Off, moved, and on again: it takes its place where it now is and walks from there.
    agent->transform()->set_position({4, 0, 4});
    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({4, 0, 2}));
    // The path is measured from the new place, from z = 4 to z = 2, and not from where the agent
    // stood when it was disabled.
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 1e-5f);
}

TEST_F(NavigationTest, AgentWaitsForFloorThatIsBakedAfterIt) {
    // Disabling the surface takes its floor away, and enabling it brings the floor back without
    // another bake. The agent made in between finds its place at once, with no frame stepped.
    surface->set_enabled(false);
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-5, 0, 3}));
}

TEST_F(NavigationTest, MovingTheObjectReplacesTheAgentAndReplansItsPath) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    agent->transform()->set_position({3, 0, 0});
    // The move is made behind the agent's back, so it needs frames to notice. From x = 3 the
    // target is 2 away in the same room: the path has only its two ends and no longer passes the
    // doorway.
    StepFrames(2);
    EXPECT_LT(agent->remainingDistance(), 2.0f);
    EXPECT_EQ(agent->path().corners().size(), 2u);
}

TEST_F(NavigationTest, WarpResetPathAndStopping) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    // Stopping only holds the agent in place and keeps its path; ResetPath further down is what
    // drops it.
    agent->set_isStopped(true);
    StepFrames(30);
    EXPECT_EQ(agent->transform()->position(), glm::vec3(-5, 0, 0));
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    // Warp puts the agent on the nearest floor point, so the height of 0.5 becomes 0. At x = 60
    // there is no floor near enough, and it reports failure.
    EXPECT_TRUE(agent->Warp({6, 0.5f, 6}));
    EXPECT_EQ(agent->transform()->position(), glm::vec3(6, 0, 6));
    EXPECT_FALSE(agent->Warp({60, 0, 6}));
}

TEST_F(NavigationTest, NoTimeNoWalk) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    Time::set_timeScale(0);
    StepFrames(30);
    EXPECT_EQ(agent->transform()->position(), glm::vec3(-5, 0, 0));
}

TEST_F(NavigationTest, ObstaclesAreStateOnly) {
    GameObject* machine = GameObject::Create("Machine");
    auto*       obstacle = machine->AddComponent<NavMeshObstacle>();
    obstacle->set_carving(true);
    obstacle->set_enabled(false);
    EXPECT_TRUE(obstacle->carving());
    EXPECT_FALSE(obstacle->enabled());
}

// Has no rooms of its own, so the only floor is what the scene file declares.
class NavigationSceneTest : public TestSupport::EngineFixture {};

TEST_F(NavigationSceneTest, SceneDataDeclaresFloorAndAgentsInAnyOrder) {
    // The customer comes before the map that gives it its floor. Rectangles are relative to their
    // object: the map at height 3 puts the first at 3 and the second, in area 3, at 4. The
    // customer's height of 3.2 is that floor plus its baseOffset of 0.2.
    WriteContent("scenes/Walk.json", R"({"objects": [
      {"name": "Customer", "transform": {"position": [0, 3.2, 0]},
       "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "baseOffset": 0.2, "stoppingDistance": 0.5}}]},
      {"name": "Map", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "NavMeshSurface", "fields": {"rectangles": [
         {"center": [0, 0, 0], "size": [4, 4]},
         {"center": [0, 1, 4], "size": [4, 4], "area": 3}]}}]}]})");
    SceneManager::LoadSceneNow("Walk");
    auto* agent = GameObject::Find("Customer")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed(), 2.0f);
    EXPECT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 4, 5}, hit, 0.5f, 1 << 3));
    EXPECT_EQ(hit.position, glm::vec3(0, 4, 5));
    EXPECT_EQ(hit.mask, 1 << 3);
    ASSERT_TRUE(agent->SetDestination({1, 3, 1}));
    // The target is about 1.41 away and the agent stops 0.5 before it, so two seconds at speed 2
    // are more than enough. Its height still includes the offset afterwards.
    StepFrames(120);
    EXPECT_NEAR(agent->transform()->position().y, 3.2f, 1e-5f);
    EXPECT_NEAR(agent->remainingDistance(), 0.5f, 1e-3f);
}

}  // namespace
