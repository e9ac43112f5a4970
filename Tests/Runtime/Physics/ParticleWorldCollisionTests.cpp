// Particles against real 3D colliders through the raycast service the
// physics module publishes: the collision module's world mode end to end.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

namespace Nuvra::Testing
{
namespace
{
TEST_F(PhysicsTest, ParticlesBounceOffARealBoxAndReportItsCollider)
{
    GameObject& ground = Make("Ground", {"BoxCollider"});
    ground.GetTransform().SetPosition(Vector3f(0.0f, -0.5f, 0.0f)); // top face at y = 0
    ASSERT_EQ(GetPhysXRaycast(), GetPhysicsRaycast());

    for (int quality : {CollisionModule::kQualityHigh, CollisionModule::kQualityMedium})
    {
        SCOPED_TRACE(quality);
        ModuleBench bench;
        // Moved by (0, -1, 0) × 0.1 from y = 0.05 to just below the top face.
        bench.Add(Vector3f(0.0f, -0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.0f);
        bench.state.worldCollisionBudget = 1;
        CollisionModule module;
        module.type = CollisionModule::kWorld;
        module.quality = quality;
        module.collisionMessages = true;
        module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
        ASSERT_EQ(bench.particles.GetCount(), 1u);
        ExpectVectorNear(bench.particles.velocity[0], Vector3f(0.0f, 1.0f, 0.0f), 1e-4f);
        EXPECT_GT(bench.particles.position[0].y, 0.0f);
        const auto& events = bench.particles.collisionEvents.events[bench.particles.collisionEvents.current];
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].colliderInstanceID, Get<BoxCollider>(ground).GetInstanceID());
        EXPECT_NEAR(events[0].intersection.y, 0.0f, 1e-3f);
        ExpectVectorNear(events[0].normal, Vector3f(0.0f, 1.0f, 0.0f), 1e-4f);
    }
}
} // namespace
} // namespace Nuvra::Testing
