// Skinned meshes under an animator without bones of their own: the binding
// of the mesh's bone names to an optimised animator's skeleton (node order,
// the root node, the mismatch, no module), the unbinding when the animator
// drops its bindings or goes, and the bone matrices of that binding against
// the same mesh skinned by real bone transforms under the same clip.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Runtime/Animation/SkinnedCharacterPair.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class SkinnedAnimator : public ::testing::Test
{
protected:
    // The message table is swapped once for the whole suite and put back after its last test, so
    // the animator's handlers are in place before any fixture creates a character.
    static void SetUpTestSuite() { AnimatedCharacterParts::RegisterAnimatorMessages(); }
    static void TearDownTestSuite() { AnimatedCharacterParts::RestoreMessageTable(); }
    void SetUp() override
    {
        // The job queue is global. One that already exists is used and left alone; only a queue
        // created here is destroyed in TearDown, which is what m_OwnsQueue remembers.
        if (!JobQueueExists())
        {
            CreateJobQueue("Skin Test Jobs", "Skin Test Worker", 2);
            m_OwnsQueue = true;
        }
        // The module has to run before the pair is made, and TearDown undoes the two in the
        // opposite order.
        AnimationModule::Initialize();
        m_Pair.Make();
    }
    void TearDown() override
    {
        // The extra objects go first. A test may have parented one under the optimised character,
        // and releasing the pair first would take the child with it and leave a dangling pointer
        // in this list.
        for (GameObject* go : m_Extra)
            DestroyObjectChecked(go, true);
        m_Pair.Release();
        AnimationModule::Cleanup();
        if (m_OwnsQueue)
            DestroyJobQueue();
    }

    // A renderer of the pair's mesh on go.
    SkinnedMeshRenderer& AddRenderer(GameObject& go)
    {
        EngineString error;
        auto* renderer =
            static_cast<SkinnedMeshRenderer*>(go.AddComponent(ClassIDs::SkinnedMeshRenderer, nullptr, &error));
        renderer->SetSharedMesh(m_Pair.m_Mesh->GetInstanceID());
        return *renderer;
    }

    // Each vertex of the renderer's current pose in the root's space.
    std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer) const
    {
        // The real character's matrix is the base for either renderer, so the positions of both
        // tubes come out in one common space and can be compared directly.
        const Matrix4x4f base = m_Pair.m_Real.m_Character->GetTransform().GetWorldToLocalMatrixNoScale();
        SkinningSampleData* data = renderer.PrepareSkinningData(base);
        std::vector<Vector3f> out;
        // No skinning data gives an empty result instead of a failure here; the callers' size
        // checks are what notice it.
        if (data == nullptr)
            return out;
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        m_Pair.m_Mesh->GetVertices(vertices);
        // Applies each vertex's blended bone matrix to its rest position on the CPU, which gives
        // the deformed mesh without a graphics device.
        for (uint32_t v = 0; v < vertices.size(); ++v)
        {
            Matrix4x4f m;
            EXPECT_TRUE(data->GetVertexMatrix(v, m));
            out.push_back(m.MultiplyPoint3(vertices[v]));
        }
        // The sample data belongs to the caller, so it is freed once the last vertex has been
        // read.
        SkinnedMeshRenderer::FreeSkinningData(data);
        return out;
    }

    SkinnedCharacterPair m_Pair;
    std::vector<GameObject*> m_Extra;
    bool m_OwnsQueue = false;
};

// Copies the engine array into a standard vector, which the test macros can compare and print.
std::vector<uint16_t> Indices(const SkinnedMeshRenderer& renderer)
{
    const dynamic_array<uint16_t>& indices = renderer.GetSkeletonIndices();
    return {indices.begin(), indices.end()};
}

TEST_F(SkinnedAnimator, OnlyAnOptimisedAnimatorWithTheModuleRunningBindsTheBones)
{
    SkinnedMeshRenderer& renderer = *m_Pair.m_OptimisedRenderer;
    renderer.BindBonesToAnimator();
    EXPECT_EQ(renderer.GetBoundAnimator(), m_Pair.m_Optimised.m_Animator);
    // The mesh lists its bones in the skeleton's node order, so the expected binding is the
    // identity: bone 0 to node 0, bone 1 to node 1, up to kBones - 1.
    std::vector<uint16_t> inOrder(SkinnedCharacterPair::kBones);
    for (size_t i = 0; i < inOrder.size(); ++i)
        inOrder[i] = uint16_t(i);
    EXPECT_EQ(Indices(renderer), inOrder);
    EXPECT_EQ(renderer.GetRootSkeletonIndex(), 0);

    // Real transforms carry the bones of an animator with a hierarchy.
    m_Pair.m_RealRenderer->BindBonesToAnimator();
    EXPECT_EQ(m_Pair.m_RealRenderer->GetBoundAnimator(), nullptr);
    EXPECT_TRUE(m_Pair.m_RealRenderer->GetSkeletonIndices().empty());

    // Without the module nothing binds, and there are no bone matrices.
    AnimationModule::Cleanup();
    renderer.BindBonesToAnimator();
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
    Matrix4x4f matrices[SkinnedCharacterPair::kBones];
    EXPECT_FALSE(renderer.GetBoneWorldMatrices(matrices, SkinnedCharacterPair::kBones));
    AnimationModule::Initialize();
    // No explicit bind comes before this call. Asking for the matrices binds the renderer on
    // demand, and the next line checks that the animator is attached again.
    EXPECT_TRUE(renderer.GetBoneWorldMatrices(matrices, SkinnedCharacterPair::kBones));
    EXPECT_EQ(renderer.GetBoundAnimator(), m_Pair.m_Optimised.m_Animator);
}

TEST_F(SkinnedAnimator, ARendererBelowTheAnimatorFindsItsRootNode)
{
    // The skeleton's ID table gives the hash that belongs to each node, which lets a case name a
    // node by its index.
    const Motivo::Skeleton& skeleton = *m_Pair.m_Avatar->GetAvatarConstant()->m_AvatarSkeleton;
    GameObject& hips = m_Pair.m_Optimised.Hips().GetGameObject();
    GameObject* body = CreateGameObject("Body", "Transform", nullptr);
    m_Extra.push_back(body);
    body->GetTransform().SetParent(&m_Pair.m_Optimised.m_Character->GetTransform());
    // One renderer and mesh setting with the root node it should resolve to.
    struct Case
    {
        const char* what;
        GameObject* owner;
        uint32_t rootBoneHash;
        int32_t root; // -1: unbound, with the mismatch logged
    };
    // With a root bone hash of 0 the renderer's own path decides, and Hips is node 1. A hash on
    // the mesh wins over the path: the same renderer on Hips resolves to node 5 when the mesh
    // names m_ID[5]. Body hangs under the animator but is not in the skeleton, so there is no root
    // to find.
    const Case cases[] = {
        {"its own path (Hips)", &hips, 0, 1},
        {"the mesh's root bone", &hips, skeleton.m_ID[5], 5},
        {"a path the skeleton lacks (Body)", body, 0, -1},
    };
    // Both renderers are made once and bound again for each row. The one on Hips goes from root 1
    // to root 5, so a new bind must replace the earlier result.
    SkinnedMeshRenderer& onHips = AddRenderer(hips);
    SkinnedMeshRenderer& onBody = AddRenderer(*body);
    for (const Case& c : cases)
    {
        m_Pair.m_Mesh->SetRootBoneNameHash(c.rootBoneHash);
        SkinnedMeshRenderer& renderer = c.owner == body ? onBody : onHips;
        // The captures live for one row only, so messages from one case are not counted in the
        // next.
        ConsoleCapture console;
        LogCapture log;
        renderer.BindBonesToAnimator();
        if (c.root >= 0)
        {
            EXPECT_EQ(renderer.GetBoundAnimator(), m_Pair.m_Optimised.m_Animator) << c.what;
            EXPECT_EQ(renderer.GetRootSkeletonIndex(), c.root) << c.what;
            EXPECT_EQ(renderer.GetSkeletonIndices().size(), size_t(SkinnedCharacterPair::kBones)) << c.what;
            EXPECT_TRUE(log.Entries().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(renderer.GetBoundAnimator(), nullptr) << c.what;
        EXPECT_TRUE(renderer.GetSkeletonIndices().empty()) << c.what;
        // The mismatch must be logged exactly once, with the avatar as its context object and not
        // the renderer.
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].m_Message,
                  "The input bones do not match the skeleton of the Avatar(Tube).\nPlease check if the Avatar is "
                  "generated in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.");
        EXPECT_EQ(entries[0].m_InstanceID, m_Pair.m_Avatar->GetInstanceID());
    }
    m_Pair.m_Mesh->SetRootBoneNameHash(0);
}

TEST_F(SkinnedAnimator, TheRendererLetsGoWhenTheAnimatorDropsItsBindingsOrIsDestroyed)
{
    SkinnedMeshRenderer& renderer = *m_Pair.m_OptimisedRenderer;
    Matrix4x4f matrices[SkinnedCharacterPair::kBones];
    // This call binds the renderer as a side effect, which gives the rest of the test a binding to
    // lose.
    ASSERT_TRUE(renderer.GetBoneWorldMatrices(matrices, SkinnedCharacterPair::kBones));
    ASSERT_NE(renderer.GetBoundAnimator(), nullptr);

    // A new avatar or controller: the indices may name other nodes now.
    m_Pair.m_Optimised.m_Animator->ClearBindings();
    // The renderer is told at once: it has let go before anything asks it for matrices again.
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
    EXPECT_TRUE(renderer.GetSkeletonIndices().empty());
    // The next use binds again.
    EXPECT_TRUE(renderer.GetBoneWorldMatrices(matrices, SkinnedCharacterPair::kBones));
    EXPECT_EQ(renderer.GetBoundAnimator(), m_Pair.m_Optimised.m_Animator);

    DestroyObjectChecked(m_Pair.m_Optimised.m_Animator, true);
    // The pair still holds this pointer and is released in TearDown, so it is cleared now that the
    // animator is gone.
    m_Pair.m_Optimised.m_Animator = nullptr;
    EXPECT_EQ(renderer.GetBoundAnimator(), nullptr);
    // With no animator left to bind to, the bind on demand finds nothing and the call reports
    // failure.
    EXPECT_FALSE(renderer.GetBoneWorldMatrices(matrices, SkinnedCharacterPair::kBones));
}

TEST_F(SkinnedAnimator, TheOptimisedSkeletonDeformsTheMeshAsTheRealBonesDo)
{
    // Taken before the first step, as the reference for how far the clip moves each vertex.
    const std::vector<Vector3f> rest = SkinnedPositions(*m_Pair.m_OptimisedRenderer);
    ASSERT_EQ(rest.size(), size_t(SkinnedCharacterPair::kBones * SkinnedCharacterPair::kRingVertices));
    float largestMove = 0.0f;
    for (int frame = 1; frame <= 30; ++frame)
    {
        // Thirty steps of 1/30 s play one second of the clip, with both characters advanced by the
        // same step.
        m_Pair.Step(1.0f / 30.0f);
        const std::vector<Vector3f> real = SkinnedPositions(*m_Pair.m_RealRenderer);
        const std::vector<Vector3f> optimised = SkinnedPositions(*m_Pair.m_OptimisedRenderer);
        ASSERT_EQ(real.size(), optimised.size()) << "frame " << frame;
        for (size_t v = 0; v < real.size(); ++v)
        {
            EXPECT_NEAR(optimised[v].x, real[v].x, 1e-4f) << "frame " << frame << " vertex " << v;
            EXPECT_NEAR(optimised[v].y, real[v].y, 1e-4f) << "frame " << frame << " vertex " << v;
            EXPECT_NEAR(optimised[v].z, real[v].z, 1e-4f) << "frame " << frame << " vertex " << v;
            // Two tubes that never moved would also agree with each other. Tracking the largest
            // distance from rest lets the check after the loop rule that out.
            largestMove = std::max(largestMove, Magnitude(optimised[v] - rest[v]));
        }
    }
    // The clip bends the tube well away from its rest pose.
    EXPECT_GT(largestMove, 0.5f);
}
} // namespace
} // namespace Nuvra::Testing
