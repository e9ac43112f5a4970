// The engine's services for the physics kit: log routing, the labelled
// allocator, the completion task, and a step through the job system.

#include "Runtime/Physics/PhysicsKitServices.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace Nuvra
{
namespace
{
using namespace PhysicsKit;

// Checks the services the engine hands to the physics kit, first by calling the error stream,
// allocator and completion task directly, then by running a small kit on top of them. The fixture
// builds a foundation, a scene and one falling sphere, and SimulateAndFetch steps it through the
// job dispatcher and waits on the completion task. The kit is released from the body up to the
// foundation, and the job queue goes last. A test that wants worker threads creates the queue
// before it starts the kit.
TEST(PhysicsErrorStream, RoutesEachKitCodeToTheLog)
{
    struct Case
    {
        ErrorCode code;
        bool logged;
        LogType type;
        bool withFile;
    };
    // In the rows that are not logged the last two columns are never read, because the loop moves
    // on after checking that nothing was written.
    const Case cases[] = {
        {kErrorPerfWarning, false, kLogTypeLog, false},
        {kErrorDebugWarning, false, kLogTypeLog, false},
        {kErrorDebugInfo, true, kLogTypeLog, false},
        {kErrorInvalidParameter, true, kLogTypeError, true},
        {kErrorInvalidOperation, true, kLogTypeError, true},
        {kErrorInternal, true, kLogTypeError, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.code));
        ConsoleCapture console;
        LogCapture log;
        GetPhysicsErrorStream().reportError(c.code, "kit says so", "Kit/Scene.cpp", 417);
        const auto entries = log.Entries();
        if (!c.logged)
        {
            EXPECT_TRUE(entries.empty());
            EXPECT_TRUE(console.Text().empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message, "kit says so");
        EXPECT_EQ(entries[0].m_LogType, c.type);
        if (c.withFile)
        {
            EXPECT_EQ(entries[0].m_File, "Kit/Scene.cpp");
            EXPECT_EQ(entries[0].m_Line, 417);
        }
        else
        {
            // A file was passed in here as well, so an information message must drop it.
            EXPECT_EQ(entries[0].m_File, "");
        }
    }
}

TEST(PhysicsKitAllocator, AlignsTo16AndCountsUnderThePhysicsLabel)
{
    BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
    ASSERT_NE(physics, nullptr);
    const size_t before = physics->GetAllocatedMemorySize();
    void* blocks[5];
    // Sizes below, at and above 16, so that alignment cannot come from the size alone.
    const size_t sizes[] = {1, 15, 16, 100, 4096};
    for (int index = 0; index < 5; ++index)
    {
        blocks[index] = GetPhysicsKitAllocator().allocate(sizes[index], "Test", __FILE__, __LINE__);
        ASSERT_NE(blocks[index], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[index]) % 16, 0u);
        EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(blocks[index]), physics);
    }
    // At least the 4228 bytes asked for; the allocator may add padding and bookkeeping, so the
    // upper end is left open.
    EXPECT_GE(physics->GetAllocatedMemorySize(), before + 1 + 15 + 16 + 100 + 4096);
    for (void* block : blocks)
        GetPhysicsKitAllocator().deallocate(block);
    EXPECT_EQ(physics->GetAllocatedMemorySize(), before);
}

TEST(PhysicsCompletionTask, IsNamedAndRaisesItsFlagWhenRun)
{
    CompletionTask task;
    EXPECT_STREQ(task.getName(), "Completion Task");
    EXPECT_FALSE(task.IsDone());
    task.run();
    EXPECT_TRUE(task.IsDone());
}

// A kit whose every allocation and report goes through the engine services.
class PhysicsServicesKit : public ::testing::Test
{
protected:
    // Called by the tests and not from SetUp, so that a test can first note the memory count or
    // create the job queue.
    void StartKit()
    {
        m_Foundation = Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
        ASSERT_NE(m_Foundation, nullptr);
        m_Physics = createPhysics(*m_Foundation);
        SceneDesc desc(m_Physics->getTolerancesScale());
        // Gravity of 10 gives round numbers: a step of 0.02 s changes the speed by 0.2.
        desc.gravity = Vec3(0, -10, 0);
        desc.cpuDispatcher = &GetPhysicsJobDispatcher();
        m_Scene = m_Physics->createScene(desc);
        Material* material = m_Physics->createMaterial(0.5f, 0.5f, 0.0f);
        m_Body = m_Physics->createRigidDynamic(Transform(Vec3(0, 10, 0)));
        m_Body->createShape(SphereGeometry(0.5f), *material);
        m_Scene->addActor(*m_Body);
    }
    void TearDown() override
    {
        // The foundation pointer stands for the whole kit. A test that releases the kit itself
        // must set it to null, or all four objects would be released twice.
        if (m_Foundation)
        {
            m_Body->release();
            m_Scene->release();
            m_Physics->release();
            m_Foundation->release();
        }
        DestroyJobQueue();
    }
    Foundation* m_Foundation = nullptr;
    Physics* m_Physics = nullptr;
    Scene* m_Scene = nullptr;
    RigidDynamic* m_Body = nullptr;
};

TEST_F(PhysicsServicesKit, KitMemoryIsTakenAndGivenBackUnderThePhysicsLabel)
{
    BaseAllocator* physics = GetMemoryManager().GetAllocator(kMemPhysics);
    const size_t before = physics->GetAllocatedMemorySize();
    StartKit();
    EXPECT_GT(physics->GetAllocatedMemorySize(), before);
    ASSERT_TRUE(SimulateAndFetch(*m_Scene, 0.02f, GetMainSceneCompletionTask()));
    EXPECT_NEAR(m_Body->getLinearVelocity().y, -0.2f, 1e-5f);
    m_Body->release();
    m_Scene->release();
    m_Physics->release();
    m_Foundation->release();
    m_Foundation = nullptr;
    // The material has no release call of its own in this test, so an exact return to the old
    // count shows that its memory goes with the rest of the kit.
    EXPECT_EQ(physics->GetAllocatedMemorySize(), before);
}

TEST_F(PhysicsServicesKit, InvalidKitCallIsLoggedAsAnErrorAtTheKitsLine)
{
    StartKit();
    ConsoleCapture console;
    LogCapture log;
    m_Body->setGlobalPose(Transform(Vec3(std::nanf(""), 0, 0)));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_LogType, kLogTypeError);
    // Searched for and not compared, because a build may put its own path in front of the file
    // name.
    EXPECT_NE(entries[0].m_File.find("PhysicsKit/KitActors.cpp"), std::string::npos) << entries[0].m_File;
    EXPECT_GT(entries[0].m_Line, 0);
}

using PhysicsServicesKitThreaded = PhysicsServicesKit;

TEST_F(PhysicsServicesKitThreaded, StepsRunAsJobsAndTheWaitingThreadHelps)
{
    CreateJobQueue("Nuvra Job System", "Worker Thread", 1);
    EXPECT_EQ(GetPhysicsJobDispatcher().getWorkerCount(), 1u);
    StartKit();
    // The only worker is kept busy until the steps are over, so the step and
    // completion jobs can only run on the waiting main thread.
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    struct Blocker
    {
        std::atomic<bool>* release;
        std::atomic<bool>* started;
    } blocker{&release, &started};
    JobFence busy;
    // The job function has no captures, so the flags reach it through the data pointer.
    ScheduleJob(busy, [](void* data) {
        auto* b = static_cast<Blocker*>(data);
        b->started->store(true);
        while (!b->release->load())
            std::this_thread::yield();
    }, &blocker);
    // The main thread runs jobs while it waits. If the blocker were still queued when the steps
    // begin, that thread could pick it up and spin forever, as it is also the one that sets
    // release.
    while (!started.load())
        std::this_thread::yield();

    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(SimulateAndFetch(*m_Scene, 0.02f, GetMainSceneCompletionTask()));
    // Five steps of -0.2 each; the five that follow bring it to -2.0.
    EXPECT_NEAR(m_Body->getLinearVelocity().y, -1.0f, 1e-5f);
    release.store(true);
    // The blocker and its flags live on this stack, so the job must have ended before the function
    // returns.
    WaitForJobFence(busy);

    // With the worker free the steps go on as before.
    for (int step = 0; step < 5; ++step)
        ASSERT_TRUE(SimulateAndFetch(*m_Scene, 0.02f, GetMainSceneCompletionTask()));
    EXPECT_NEAR(m_Body->getLinearVelocity().y, -2.0f, 1e-5f);
}
} // namespace
} // namespace Nuvra
