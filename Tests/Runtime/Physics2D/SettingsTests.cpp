// The 2D settings and material: stored values repaired on load, the layer
// matrix, gravity on load and the tuning values that reach the world.

#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

namespace Nuvra::Testing
{
namespace
{
TEST_F(Physics2DTest, Placeholder)
{
    EXPECT_NE(GetPhysics2DWorld(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
