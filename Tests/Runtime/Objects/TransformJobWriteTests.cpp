// The silent setters written from job threads: animation jobs write one
// value kind each into the same transforms at once, and the main thread
// then sends what they marked once, after the jobs are done.

#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
TEST(TransformJobWritesThreaded, ConcurrentSilentWritesKeepEveryChangeBitUntilOneDispatch)
{
    constexpr int kCount = 256;
    constexpr int kRounds = 50;
    std::vector<Transform*> transforms;
    Transform* root = MakeObject<Transform>();
    root->ResetToDefaults();
    for (int i = 0; i < kCount; ++i)
    {
        Transform* child = MakeObject<Transform>();
        child->ResetToDefaults();
        child->SetParent(root);
        transforms.push_back(child);
    }
    root->SendTransformChanged(0); // consume the construction's bits

    for (int round = 1; round <= kRounds; ++round)
    {
        const float value = static_cast<float>(round);
        // Three writers, one value kind each, over the same transforms.
        std::thread positions([&] {
            for (Transform* t : transforms)
                t->SetLocalPositionSilently(Vector3f(value, 0.0f, 0.0f));
        });
        std::thread rotations([&] {
            for (Transform* t : transforms)
                t->SetLocalRotationSilently(Quaternionf(0.0f, 0.0f, round % 2 == 0 ? 0.6f : 0.8f,
                                                        round % 2 == 0 ? 0.8f : 0.6f));
        });
        std::thread scales([&] {
            for (Transform* t : transforms)
                t->SetLocalScaleSilently(Vector3f(value + 1.0f, value + 1.0f, value + 1.0f));
        });
        positions.join();
        rotations.join();
        scales.join();

        for (Transform* t : transforms)
            ASSERT_EQ(t->GetPendingChangeBits(), 0x0Bu) << "round " << round;
        // One dispatch from the top consumes every pending bit below.
        root->SendPendingChanges();
        for (Transform* t : transforms)
            ASSERT_EQ(t->GetPendingChangeBits(), 0u);
        EXPECT_EQ(transforms.back()->GetLocalPosition().x, value);
    }
    for (Transform* t : transforms)
        DestroySingleObject(t);
    DestroySingleObject(root);
}
} // namespace
} // namespace Nuvra::Testing
