#pragma once
// The kit's test world: engine, physics and player classes, the physics
// bindings and the scripting runtime with the engine's image and the
// content image open; per test a physics manager, the behaviour managers
// and a manual game clock for the core's graph updates.
//
// The floor is one box on the floor layer, its top at y = 0, 20 x 20 units
// round the origin; obstacles are boxes on the obstacle layer standing on it.
//
//   WaypathCore* core = MakeCore({FloorGraph(Vector3(0, 0, 0))});
//   MakeObstacle(Vector3f(1, 0.5f, 1), Vector3f(2, 1, 2));
//   Sync();
//   core->Scan();

#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/Seeker.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace Nuvra::WaypathTests
{
constexpr uint32_t kFloorLayer = 8;
constexpr uint32_t kObstacleLayer = 9;

class WaypathKitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A 20 x 20 grid of unit cells on the floor (x and z from -10 to 10).
    static ::Waypath::GridGraph* FloorGraph(float centreY = 0.0f, int32_t width = 20, int32_t depth = 20);
    // A core with these graphs and path threads, enabled (and so scanned).
    ::Waypath::WaypathCore* MakeCore(std::initializer_list<::Waypath::GridGraph*> graphs, int32_t pathThreads = 0);
    ::Waypath::Seeker* MakeSeeker();
    GameObject& MakeFloor(float topY = 0.0f);
    GameObject& MakeObstacle(const Vector3f& centre, const Vector3f& size);
    // The physics scene takes the transforms as they are now.
    void Sync();
    // One frame at the kit's fixed point, at this game time.
    void FrameAt(::Waypath::WaypathCore* core, float time);

public:
    static float s_Now;

protected:
    PhysicsManager* m_Manager = nullptr;
    std::vector<int32_t> m_Roots;
};

// Native component of a script instance.
GameObject& GameObjectOf(NuvraEngine::Component* script);
} // namespace Nuvra::WaypathTests
