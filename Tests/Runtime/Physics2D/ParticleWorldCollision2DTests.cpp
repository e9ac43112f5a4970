// Particles against real 2D colliders through the circle casts the 2D
// module answers: the collision module's 2D world mode end to end.

#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Particles/ParticleModuleBench.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

namespace Nuvra::Testing
{
namespace
{
TEST_F(Physics2DTest, ParticlesBounceOffARealBox2DAndReportItsCollider)
{
    GameObject& ground = Make("Ground 2D", {"BoxCollider2D"}, Vector3f(0.0f, -0.5f, 0.0f)); // top edge at y = 0
    Step();
    ASSERT_NE(GetPhysics2DModule(), nullptr);

    // A particle of radius 0.1 moved by (0, -1, 0) × 0.1 from y = 0.15 to
    // 0.05: its circle meets the top edge on the way.
    ModuleBench bench;
    bench.Add(Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.2f);
    CollisionModule module;
    module.type = CollisionModule::kWorld;
    module.collisionMode = 1;
    module.collisionMessages = true;
    module.Update(bench.settings, bench.state, bench.particles, 0, 0.1f);
    ASSERT_EQ(bench.particles.GetCount(), 1u);
    EXPECT_GT(bench.particles.velocity[0].y, 0.9f);
    const auto& events = bench.particles.collisionEvents.events[bench.particles.collisionEvents.current];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].colliderInstanceID, Get<BoxCollider2D>(ground).GetInstanceID());
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-4f);

    // The 3D kind finds nothing here: no 3D physics runs.
    ModuleBench other;
    other.Add(Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f, 1.0f, 1, 0.2f);
    module.collisionMode = 0;
    module.Update(other.settings, other.state, other.particles, 0, 0.1f);
    ExpectVectorNear(other.particles.velocity[0], Vector3f(0.0f, -1.0f, 0.0f), 0.0f);
}
} // namespace
} // namespace Nuvra::Testing
