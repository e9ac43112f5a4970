// Several animators blending at once, their passes run as jobs on worker
// threads: each must get exactly the pose it gets when the passes run on
// the calling thread alone. Every animator keeps blend scratch and sampled
// curves in its own tree's nodes, so nothing may be shared between jobs
// (the thread sanitizer build runs this too).

#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr int kCrowd = 8;
constexpr int kFrames = 12;
constexpr float kFrameSeconds = 1.0f / 30.0f;

// Hips positions per frame, per animator.
using CrowdPoses = std::vector<std::vector<Vector3f>>;

class AnimatorCrowd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AnimatedCharacterParts::RegisterAnimatorMessages(); }

    // The crowd's frames with the passes on `workers` threads (0: no job
    // queue, every job on the calling thread). Each animator blends idle and
    // run by a speed of its own; half of them attack on the fourth frame.
    CrowdPoses Run(int workers)
    {
        const bool ownQueue = workers > 0 && GetJobQueue() == nullptr;
        if (ownQueue)
            CreateJobQueue("Crowd Test Jobs", "Crowd Test Worker", workers);
        std::vector<std::unique_ptr<AnimatedCharacterParts>> crowd;
        for (int i = 0; i < kCrowd; ++i)
        {
            crowd.push_back(std::make_unique<AnimatedCharacterParts>());
            crowd.back()->MakeCharacter();
            EXPECT_EQ(crowd.back()->m_Animator->SetFloat(AnimatorStringToHash("Speed"), 0.1f + 0.1f * float(i)),
                      kParameterDone);
        }
        CrowdPoses poses;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            if (frame == 3)
                for (int i = 0; i < kCrowd; i += 2)
                    crowd[size_t(i)]->m_Animator->SetTrigger(AnimatorStringToHash("Attack"));
            for (auto& character : crowd)
                character->m_Animator->GetGraph()->Advance(kFrameSeconds, 1.0f);
            GetDirectorManager()->RunPhase(kDirectorBeforeAnimation);
            GetDirectorManager()->RunPhase(kDirectorAfterAnimation);
            poses.emplace_back();
            for (auto& character : crowd)
                poses.back().push_back(character->HipsPosition());
        }
        for (auto& character : crowd)
            character->ReleaseCharacter();
        if (ownQueue)
            DestroyJobQueue();
        return poses;
    }
};

TEST_F(AnimatorCrowd, WorkersGiveEveryAnimatorItsSerialPoseBitForBit)
{
    const CrowdPoses serial = Run(0);
    const CrowdPoses threaded = Run(4);
    ASSERT_EQ(serial.size(), threaded.size());
    for (size_t frame = 0; frame < serial.size(); ++frame)
    {
        for (size_t i = 0; i < serial[frame].size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", animator " << i);
            EXPECT_EQ(threaded[frame][i].x, serial[frame][i].x);
            EXPECT_EQ(threaded[frame][i].y, serial[frame][i].y);
            EXPECT_EQ(threaded[frame][i].z, serial[frame][i].z);
        }
    }
    // The comparison means something only if the poses move and differ
    // from animator to animator.
    EXPECT_NE(serial.front()[1].x, serial.back()[1].x);
    EXPECT_NE(serial.back()[0].x, serial.back()[1].x);
}
} // namespace
} // namespace Nuvra::Testing
