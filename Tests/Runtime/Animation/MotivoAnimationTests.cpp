// The animation module's interface: binding skinned bones to an optimised
// animator's skeleton, the skinning-matrix job (global and root-relative
// matrices, the culled rest pose, missing poses, stale node indices), the
// fence that orders skinning before the animator's next pass, and the
// module's start and stop.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/MotivoAnimation.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Tests/Runtime/Animation/AnimatorStoredData.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Support/AvatarFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// An absolute tolerance for each matrix element, sized for the small positions these tests use, up
// to about 5 units.
constexpr float kTolerance = 1e-4f;

// Goes on after a mismatch, so a failure lists each differing element along with the name of the
// case.
void ExpectMatrixNear(const Matrix4x4f& actual, const Matrix4x4f& expected, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], kTolerance) << what << " element " << i;
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Matrix elements are stored by column: column c starts at 4 * c, so the translation m_T lands in
// elements 12 to 14. The w of each source column is not copied, since the affine pose gives no
// meaningful bottom row.
Matrix4x4f ToMatrix(const Motivo::AffineX& x)
{
    Matrix4x4f m;
    const Motivo::float4* columns[4] = {&x.m_X, &x.m_Y, &x.m_Z, &x.m_T};
    for (int c = 0; c < 4; ++c)
    {
        m.m_Data[4 * c] = columns[c]->x;
        m.m_Data[4 * c + 1] = columns[c]->y;
        m.m_Data[4 * c + 2] = columns[c]->z;
    }
    m.m_Data[15] = 1.0f;
    return m;
}

// For local poses kept as translation, rotation and scale; it lets them be multiplied with the
// matrices made from the affine pose.
Matrix4x4f ToMatrix(const Motivo::xform& x)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

// Supplies what the skinning job needs in order to run for real: a job queue with workers, the
// started animation module that installs the job, and a character whose animator has no transform
// hierarchy.
class MotivoAnimationJobs : public AnimatedCharacter
{
protected:
    // Node 0 of the rig is the root, so the bones are nodes 1 to 4 and the skeleton has five
    // nodes.
    static constexpr int kRigBones = 4;

    void SetUp() override
    {
        // The queue is shared by the whole process. It is made only when there is none, and
        // m_OwnsQueue remembers that, so TearDown does not destroy a queue someone else set up.
        if (!JobQueueExists())
        {
            CreateJobQueue("Skin Test Jobs", "Skin Test Worker", 2);
            m_OwnsQueue = true;
        }
        AnimationModule::Initialize();
    }
    void TearDown() override
    {
        // The module and the character go before the queue, so that the queue is still there while
        // they are being taken down.
        AnimationModule::Cleanup();
        AnimatedCharacter::TearDown();
        if (m_OwnsQueue)
            DestroyJobQueue();
    }

    // The character with an optimised animator over a generic chain of
    // kRigBones bones below the root; bound, not yet evaluated.
    void MakeOptimisedCharacter(uint32_t flatNodes = 0)
    {
        MakeCharacter();
        // Loading the data of an optimised animator is what takes the transform hierarchy away;
        // the next line makes sure of it, because binding refuses animators that still have one.
        ReadOld(*m_Animator, OptimisedAnimatorLayout{});
        ASSERT_FALSE(m_Animator->GetHasTransformHierarchy());
        // The rig is built in a stand-alone stored avatar, written to bytes and read back into a
        // real Avatar, so the tests work on an avatar that went through loading. The bytes are a
        // copy of their own, which is why the stored object can be destroyed before they are read.
        StoredAvatar* stored = MakeStoredAvatar();
        if (flatNodes == 0)
            stored->m_Constant = BuildGenericRig(stored->m_Allocator, stored->m_TOS,
                                                 std::vector<std::string>{"Hips", "Spine", "Chest", "Neck"}, -1);
        else
            stored->m_Constant = FlatRig(stored->m_Allocator, flatNodes);
        const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
        DestroySingleObject(stored);
        m_Avatar = static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
        m_Extra.push_back(m_Avatar);
        Motivo::memory::ChainedAllocator unused;
        ASSERT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(bytes, *m_Avatar, unused));
        m_Avatar->SetName("Rig");
        Transform& root = *m_Character->QueryComponent<Transform>();
        // The root is moved and turned away from the origin, so that global and root-relative
        // matrices differ and a mix-up of the two shows.
        root.SetPosition(Vector3f(5.0f, 0.0f, -2.0f));
        root.SetRotation(EulerToQuaternion(Vector3f(0.0f, 1.2f, 0.0f), kRotationOrderZXY));
        m_Animator->SetAvatar(m_Avatar);
    }

    // A root with flatNodes - 1 children, node i's path hash i + 1.
    static Motivo::AvatarConstant* FlatRig(Motivo::memory::Allocator& allocator, uint32_t flatNodes)
    {
        Motivo::Skeleton* skeleton = Motivo::CreateSkeleton(flatNodes, 0, allocator);
        for (uint32_t i = 0; i < flatNodes; ++i)
        {
            skeleton->m_Node[i].m_ParentId = i == 0 ? -1 : 0;
            // Numbering from 1 makes the last node's hash equal to the node count, which the node
            // index limit test uses to look that node up.
            skeleton->m_ID[i] = i + 1;
        }
        return Motivo::CreateAvatarConstant(skeleton, Motivo::CreateSkeletonPose(*skeleton, allocator),
                                            Motivo::CreateSkeletonPose(*skeleton, allocator), nullptr, nullptr, -1,
                                            Motivo::xform(), allocator);
    }

    const Motivo::Skeleton& RigSkeleton() const { return *m_Avatar->GetAvatarConstant()->m_AvatarSkeleton; }
    IAnimation& Module() const { return *GetMotivoAnimation(); }

    // Runs the installed job over nodes and waits for it.
    std::vector<Matrix4x4f> RunJob(const std::vector<uint16_t>& nodes, int32_t root, bool global,
                                   SharedMeshData* mesh = nullptr)
    {
        // Sized in full before its address goes into the job record. Both this vector and the
        // caller's nodes are used by a worker thread, so neither may be resized or destroyed until
        // the wait below returns.
        std::vector<Matrix4x4f> out(nodes.size());
        auto* job = NUVRA_NEW(SkinMatricesJobRecord, kMemTempJobAlloc)();
        job->m_Animator = m_Animator;
        job->m_NodeIndices = nodes.data();
        job->m_RootNodeIndex = root;
        job->m_BoneCount = static_cast<int32_t>(nodes.size());
        // The job releases one reference to the mesh. A caller that passes a mesh has to add a
        // reference for the job first and keep its own.
        job->m_MeshData = mesh;
        job->m_GlobalMatrices = global;
        job->m_Output = out.data();
        JobFence done;
        // Scheduled behind the animator's own fence, so the job reads the pose after the work
        // already chained there has ended.
        ScheduleJob(done, GetSkinnedMeshPoseHook(), job, Module().GetJobFence(*m_Animator));
        WaitForJobFence(done);
        return out;
    }

    // A reference into the animator's workspace, not a copy. It holds a written pose only after an
    // Update; before that the job falls back to the default pose.
    const Motivo::SkeletonMatrixPose& WrittenPose() const
    {
        return *m_Animator->GetAvatarDataSet().m_AvatarWorkspace->m_AvatarPoseAffine;
    }

    Avatar* m_Avatar = nullptr;
    bool m_OwnsQueue = false;
};

TEST_F(MotivoAnimationJobs, BindingAnswersNodeIndicesOrLogsTheMismatchNamingTheAvatar)
{
    MakeCharacter();
    uint16_t nodes[3] = {};
    // Real transforms drive the bones of an animator with a hierarchy.
    EXPECT_FALSE(Module().BindSkeletonBones(*m_Animator, nullptr, 0, nodes));
    ReleaseCharacter();

    MakeOptimisedCharacter();
    // Unbound (as after a source change): the binding builds the data first.
    m_Animator->ClearBindings();
    ASSERT_FALSE(m_Animator->GetAvatarDataSet().m_IsReady);
    // With a count of 0 no hash has to match, so success shows just that the binding rebuilt the
    // animator's data.
    EXPECT_TRUE(Module().BindSkeletonBones(*m_Animator, nullptr, 0, nodes));
    EXPECT_TRUE(m_Animator->GetAvatarDataSet().m_IsReady);

    const Motivo::Skeleton& skeleton = RigSkeleton();
    // The hashes are given out of node order (3, 1, 4), so the result has to follow the order of
    // the input and not that of the skeleton.
    const uint32_t found[3] = {skeleton.m_ID[3], skeleton.m_ID[1], skeleton.m_ID[4]};
    EXPECT_TRUE(Module().BindSkeletonBones(*m_Animator, found, 3, nodes));
    EXPECT_EQ(nodes[0], 3);
    EXPECT_EQ(nodes[1], 1);
    EXPECT_EQ(nodes[2], 4);

    // A missing hash stops the binding there.
    const uint32_t missing[3] = {skeleton.m_ID[2], 0x1234567u, skeleton.m_ID[1]};
    // Filled with 7 so that a slot the binding never reached can be told from one it wrote. The
    // result is 2 for the bone found, 0xFFFF for the missing one and 7 for the one after it.
    uint16_t partial[3] = {7, 7, 7};
    ConsoleCapture console;
    LogCapture log;
    EXPECT_FALSE(Module().BindSkeletonBones(*m_Animator, missing, 3, partial));
    EXPECT_EQ(partial[0], 2);
    EXPECT_EQ(partial[1], 0xFFFF);
    EXPECT_EQ(partial[2], 7) << "the binding goes on past the missing bone";
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // Stops the test if the count is wrong, since the lines below index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message,
              "The input bones do not match the skeleton of the Avatar(Rig).\nPlease check if the Avatar is generated in "
              "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.");
    // The message is tied to the avatar, not to the animator that was being bound.
    EXPECT_EQ(entries[0].m_InstanceID, m_Avatar->GetInstanceID());
    EXPECT_EQ(entries[0].m_Mode & 0x1u, 0x1u);
}

// Regression: node indices travel in 16 bits, so a larger skeleton's would
// have been stored truncated, naming other bones.
TEST_F(MotivoAnimationJobs, ASkeletonPastSixteenBitNodeIndicesIsRefused)
{
    // The two sides of the limit. With 65535 nodes the last index is 65534 and fits. With 65536 it
    // would be 65535, the same value as the 0xFFFF that marks a bone not found.
    for (const uint32_t nodes : {65535u, 65536u})
    {
        MakeOptimisedCharacter(nodes);
        const uint32_t last = nodes; // the path hash of the last node
        uint16_t index = 0;
        ConsoleCapture console;
        LogCapture log;
        const bool bound = Module().BindSkeletonBones(*m_Animator, &last, 1, &index);
        EXPECT_EQ(bound, nodes == 65535u) << nodes;
        if (bound)
        {
            EXPECT_EQ(index, 65534) << nodes;
        }
        // A refusal is logged once, and a binding that succeeds logs nothing.
        EXPECT_EQ(log.Entries().size(), bound ? 0u : 1u) << nodes;
        ReleaseCharacter();
    }
}

TEST_F(MotivoAnimationJobs, GlobalAndRootRelativeMatricesComeFromTheWrittenPose)
{
    MakeOptimisedCharacter();
    m_Animator->Update(0.25f);
    // Without a written pose the job would take the default-pose path, and the comparisons below
    // would test the wrong thing.
    ASSERT_TRUE(m_Animator->GetAvatarDataSet().m_AvatarMemory->m_SkeletonPoseOutputReady);
    const Motivo::SkeletonMatrixPose& pose = WrittenPose();
    // Node 3 is skipped, so output 2 has to come from node 4. A job that used the output position
    // as the node index would fail here.
    const std::vector<uint16_t> nodes = {1, 2, 4};

    // Plain global: the written buffer as is, with a (0, 0, 0, 1) bottom row.
    const std::vector<Matrix4x4f> global = RunJob(nodes, 0, true);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        ExpectMatrixNear(global[i], ToMatrix(pose.m_X[nodes[i]]), "global");
        EXPECT_EQ(global[i].Get(3, 0), 0.0f);
        EXPECT_EQ(global[i].Get(3, 3), 1.0f);
    }

    // Root mode: relative to the rig's root node (the character's place and
    // turn). Bind poses multiply on the right, for the bones that have one.
    auto* mesh = NUVRA_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
    Matrix4x4f bind;
    bind.SetTRS(Vector3f(0.0f, -1.0f, 0.5f), EulerToQuaternion(Vector3f(0.3f, 0.0f, 0.0f), kRotationOrderZXY),
                Vector3f(1.0f, 1.0f, 1.0f));
    // Two bind poses for three bones: a real one, an identity, and none for the third, whose
    // matrix then has to come out without a bind factor.
    mesh->m_Bindposes.push_back(bind);
    mesh->m_Bindposes.push_back(Identity());
    // The second reference is for the job to release; the first stays with the test, so the count
    // is back at 1 after the run.
    mesh->AddRef();
    const int32_t root = 0;
    Matrix4x4f inverseRoot;
    // The fixture gives the root a position and a turn but sets no scale, so the full inverse
    // serves as the expected value here. The next test covers a scaled root.
    ASSERT_TRUE(InvertMatrix4x4Full(ToMatrix(pose.m_X[root]), inverseRoot));
    const std::vector<Matrix4x4f> rooted = RunJob(nodes, root, false, mesh);
    // Read from right to left: the bind pose takes a vertex into bone space, the node matrix into
    // the world, and the inverse root into the space of the rig's root.
    ExpectMatrixNear(rooted[0], inverseRoot * ToMatrix(pose.m_X[1]) * bind, "bone with bind pose");
    ExpectMatrixNear(rooted[1], inverseRoot * ToMatrix(pose.m_X[2]), "second bone");
    ExpectMatrixNear(rooted[2], inverseRoot * ToMatrix(pose.m_X[4]), "bone past the bind poses");
    // The job gave its reference back.
    EXPECT_EQ(mesh->GetRefCount(), 1);
    mesh->Release(kMemVertexData);
}

TEST_F(MotivoAnimationJobs, TheRootInverseKeepsOnlyRotationAndTranslation)
{
    const Quaternionf turn = EulerToQuaternion(Vector3f(0.4f, -0.7f, 0.2f), kRotationOrderZXY);
    const Vector3f place(3.0f, -1.0f, 2.0f);
    Matrix4x4f scaled;
    scaled.SetTRS(place, turn, Vector3f(2.0f, 2.0f, 2.0f));
    Matrix4x4f rigid;
    rigid.SetTR(place, turn);
    Matrix4x4f expected;
    ASSERT_TRUE(InvertMatrix4x4Full(rigid, expected));
    // The factor 2 is dropped before inverting, so the result equals the inverse of the same place
    // and turn at scale 1. A full inverse would have halved the basis as well.
    ExpectMatrixNear(InverseRigidRootMatrix(scaled), expected, "scale 2");

    // A flattened basis cannot be inverted: no turn, only the place undone.
    Matrix4x4f flat;
    // A z scale of 0 makes the third basis column zero and the determinant 0.
    flat.SetTRS(place, turn, Vector3f(1.0f, 1.0f, 0.0f));
    Matrix4x4f unplace = Identity();
    // Elements 12 to 14 are the translation column, so the place (3, -1, 2) gives (-3, 1, -2)
    // beside an unturned basis.
    unplace.m_Data[12] = -place.x;
    unplace.m_Data[13] = -place.y;
    unplace.m_Data[14] = -place.z;
    ExpectMatrixNear(InverseRigidRootMatrix(flat), unplace, "determinant 0");
}

TEST_F(MotivoAnimationJobs, AnUnwrittenPoseIsTheDefaultPosePlacedAtTheAvatarRoot)
{
    MakeOptimisedCharacter();
    uint16_t nodes[kRigBones] = {};
    const Motivo::Skeleton& skeleton = RigSkeleton();
    const uint32_t hashes[kRigBones] = {skeleton.m_ID[1], skeleton.m_ID[2], skeleton.m_ID[3], skeleton.m_ID[4]};
    ASSERT_TRUE(Module().BindSkeletonBones(*m_Animator, hashes, kRigBones, nodes));
    const Animator::AvatarDataSet& set = m_Animator->GetAvatarDataSet();
    // No Update has run since the character was made, which leaves the pose unwritten; this is the
    // state the test is about.
    ASSERT_FALSE(set.m_AvatarMemory->m_SkeletonPoseOutputReady);

    // The chain's globals worked out from the stored default pose, the root
    // node replaced by the avatar's place.
    const Motivo::SkeletonPose& defaults = *set.m_AvatarConstant->m_DefaultPose;
    std::vector<Matrix4x4f> expected;
    // The chain starts from the avatar's place in the world instead of the default pose of node 0,
    // and the loop therefore begins at node 1.
    Matrix4x4f chain = ToMatrix(set.m_AvatarMemory->m_AvatarX);
    for (int node = 1; node <= kRigBones; ++node)
    {
        // Multiplying on the right turns a local pose into a global one. A single running matrix
        // is enough because the rig is a plain chain, where the parent of node n is node n - 1.
        chain = chain * ToMatrix(defaults.m_X[node]);
        expected.push_back(chain);
    }
    const std::vector<Matrix4x4f> global = RunJob(std::vector<uint16_t>(nodes, nodes + kRigBones), 0, true);
    for (int i = 0; i < kRigBones; ++i)
        ExpectMatrixNear(global[i], expected[i], "culled");
}

TEST_F(MotivoAnimationJobs, MissingPosesAndStaleIndicesGiveIdentitiesWithAnError)
{
    // An animator with a transform hierarchy has no matrix pose.
    MakeCharacter();
    m_Animator->Update(0.1f);
    {
        ConsoleCapture console;
        LogCapture log;
        const std::vector<Matrix4x4f> out = RunJob({0, 1}, 0, false);
        for (const Matrix4x4f& m : out)
            ExpectMatrixNear(m, Identity(), "no pose");
        // Two bones were asked for and one message is expected: the error is logged per job, not
        // per bone.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, "no animated pose. thread failure.");
    }
    ReleaseCharacter();

    // Indices kept from a binding to a larger skeleton, or the -1 of a
    // failed one, never read past the pose.
    MakeOptimisedCharacter();
    m_Animator->Update(0.1f);
    const Motivo::SkeletonMatrixPose& pose = WrittenPose();
    ConsoleCapture console;
    LogCapture log;
    // The pose has five nodes, so 0xFFFF and 40 both lie past its end. Each gives an identity
    // without disturbing the valid bone beside them, and the two together log one error.
    const std::vector<Matrix4x4f> global = RunJob({1, 0xFFFF, 40}, 0, true);
    ExpectMatrixNear(global[0], ToMatrix(pose.m_X[1]), "valid bone");
    ExpectMatrixNear(global[1], Identity(), "failed binding");
    ExpectMatrixNear(global[2], Identity(), "stale index");
    EXPECT_EQ(log.Entries().size(), 1u);
    // The result is root-relative, yet it has to equal the global matrix: a root index past the
    // pose contributes no inverse.
    const std::vector<Matrix4x4f> badRoot = RunJob({1}, 99, false);
    ExpectMatrixNear(badRoot[0], ToMatrix(pose.m_X[1]), "a root past the pose counts as the origin");
}

// A job that takes a while and records that it ended.
struct SlowJob
{
    // Set on a worker thread and read on the test's thread, hence atomic.
    std::atomic<bool> m_Ended{false};
    static void Run(void* data)
    {
        // Long enough that a pass which did not wait for the fence would almost surely return
        // first and find m_Ended still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        static_cast<SlowJob*>(data)->m_Ended.store(true);
    }
};

TEST_F(MotivoAnimationJobs, WorkChainedIntoTheFenceEndsBeforeTheNextPassAndBeforeUnbinding)
{
    MakeOptimisedCharacter();
    m_Animator->Update(0.1f);
    // Unbinding comes second because it drops the data the ordinary pass needs.
    for (const bool unbind : {false, true})
    {
        SlowJob slow;
        // Has to be a reference: the assignment below changes the animator's own fence, while a
        // copy would leave the animator unaware of the job.
        JobFence& fence = Module().GetJobFence(*m_Animator);
        JobFence chained;
        // The new job depends on what the fence already held, so putting its fence in place of the
        // old one loses no earlier work.
        ScheduleJob(chained, &SlowJob::Run, &slow, fence);
        fence = chained;
        if (unbind)
            m_Animator->ClearBindings();
        else
            m_Animator->Update(0.1f);
        // Checked before the test waits by itself, since that wait would make the flag true in any
        // case.
        EXPECT_TRUE(slow.m_Ended.load()) << (unbind ? "ClearBindings" : "the next pass");
        // The job writes into slow, which lives on this stack frame, so it has to have ended
        // before the round does, even if the check above failed.
        WaitForJobFence(chained);
    }
}

TEST(AnimationModule, StartPublishesTheInterfaceAndTheSkinJobAndCleanupTakesBothOut)
{
    // A local registry keeps the counts at exactly what this one registration adds.
    ModuleCallbackRegistry registry;
    RegisterAnimationModule(registry);
    EXPECT_EQ(registry.m_ModuleHook.GetCount(), 1u);
    EXPECT_EQ(registry.m_Initialize.GetCount(), 1u);
    EXPECT_EQ(registry.m_Cleanup.GetCount(), 1u);
    // Registering only stores the callbacks; the interface does not exist until Initialize runs.
    // This also requires that earlier tests cleaned up after themselves.
    ASSERT_EQ(GetMotivoAnimation(), nullptr);

    AnimationModule::Initialize();
    EXPECT_NE(dynamic_cast<MotivoAnimation*>(GetMotivoAnimation()), nullptr);
    // The skinning code reaches the job through this hook, so start has to set it and clean-up has
    // to clear it, or it would outlive the module.
    EXPECT_EQ(GetSkinnedMeshPoseHook(), &MotivoAnimation::ComputeSkinMatrices);
    AnimationModule::Cleanup();
    EXPECT_EQ(GetMotivoAnimation(), nullptr);
    EXPECT_EQ(GetSkinnedMeshPoseHook(), nullptr);
    // A second clean-up finds nothing to free.
    AnimationModule::Cleanup();
    EXPECT_EQ(GetMotivoAnimation(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
