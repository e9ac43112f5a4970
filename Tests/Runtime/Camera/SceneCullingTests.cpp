// Culling the renderer scene against a view on the job system: the filter,
// the plane and layer-distance tests, list order across chunk jobs, and
// what scripts may do while a cull's messages run.

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace Nuvra::Testing
{
namespace
{
// A camera at the origin looking down -z: 90 degrees, near 1, far 100.
SceneCullingParameters MakeViewParameters()
{
    SceneCullingParameters params;
    // Only a projection is given and no view transform, so the planes lie in world space. At 90
    // degrees and aspect 1 the half-width equals the depth: at z = -10 the view spans -10 to 10 in
    // x and y.
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    SetCullingPlanesFromMatrix(params, projection);
    // Every layer bit is set, so layers hide nothing unless a test changes the mask.
    params.m_CullingMask = ~0u;
    SetRendererSceneList(params, GetRendererScene());
    return params;
}

class SceneCullingTest : public RendererTest
{
protected:
    void RegisterTestHandlers() override
    {
        RegisterMessageHandler(ClassIDs::MeshFilter, kOnWillRenderObject, &DisableOnWillRender, kMessageParameterNone);
    }
    // "OnWillRenderObject" reaches the filter, which notes its renderer and
    // (unless a test says otherwise) disables it.
    static void DisableOnWillRender(Object& receiver, int32_t, const MessageData&)
    {
        // The filter and the renderer share a game object. The result is used without a null
        // check, so each object receiving this message must also carry a MeshRenderer.
        MeshRenderer* renderer = static_cast<Component&>(receiver).GetGameObject().QueryComponent<MeshRenderer>();
        s_WillRenderOrder.push_back(renderer);
        if (s_DisableOnWillRender)
            renderer->SetEnabled(false);
        ++s_WillRenderCount;
    }
    // The handler is a static function with no fixture to reach, so its state is static and
    // outlives each test. A test that reads the count or the order resets it first, and one that
    // turns disabling off turns it back on.
    static inline int s_WillRenderCount = 0;
    static inline bool s_DisableOnWillRender = true;
    static inline std::vector<BaseRenderer*> s_WillRenderOrder;

    std::vector<int32_t> Cull(const SceneCullingParameters& params, CullResults& results)
    {
        // Culling tests the scene's stored bounds, so pending changes go in first; otherwise a new
        // or moved renderer could be judged by old bounds.
        GetRendererScene().ApplyPendingBoundsUpdates();
        CullScene(params, results);
        const dynamic_array<int32_t>& visible = results.m_VisibleIndices[kCullSceneRenderers];
        // Returns a copy that compares directly with a std::vector, while the caller's results
        // keep the nodes and job counts for further checks.
        return std::vector<int32_t>(visible.begin(), visible.end());
    }
};

TEST_F(SceneCullingTest, AnEmptySceneSchedulesNothing)
{
    CullResults results;
    Cull(MakeViewParameters(), results);
    EXPECT_EQ(results.m_ScheduledJobCount, 0);
    EXPECT_TRUE(results.m_VisibleNodes.empty());
    // The results still count as culled, which tells "nothing visible" apart from "not culled
    // yet".
    EXPECT_TRUE(results.m_Culled);
}

TEST_F(SceneCullingTest, FrustumAndCullingMaskDecideVisibility)
{
    Mesh& cube = MakeCube();
    MeshRenderer& inFront = MakeRenderer("InFront", &cube, Vector3f(0, 0, -10));
    MakeRenderer("Behind", &cube, Vector3f(0, 0, 10));
    MakeRenderer("Beyond", &cube, Vector3f(0, 0, -101));
    MeshRenderer& masked = MakeRenderer("Masked", &cube, Vector3f(1, 0, -10));
    // This renderer stands inside the view at the same depth as "InFront", so only its layer bit,
    // cleared from the mask below, can hide it.
    masked.GetGameObject().SetLayer(3);

    SceneCullingParameters params = MakeViewParameters();
    params.m_CullingMask = ~(1u << 3);
    CullResults results;
    EXPECT_EQ(Cull(params, results), std::vector<int32_t>{inFront.GetSceneHandle()});
    ASSERT_EQ(results.m_VisibleNodes.size(), 1u);
    EXPECT_EQ(results.m_VisibleNodes[0].m_Renderer, static_cast<BaseRenderer*>(&inFront));
    EXPECT_EQ(results.m_VisibleNodes[0].m_WorldAABB.m_Center.z, -10.0f);
    EXPECT_TRUE(inFront.IsVisibleInScene());
}

TEST_F(SceneCullingTest, AfterCullingCallbacksSeeTheResultsBeforeAnyScriptMessage)
{
    Mesh& cube = MakeCube();
    MeshRenderer& inFront = MakeRenderer("InFront", &cube, Vector3f(0, 0, -10));
    MakeRenderer("Behind", &cube, Vector3f(0, 0, 10));
    // The node's flag is set by hand, so this one renderer is due the message and the count below
    // must be exactly 1.
    GetRendererScene().GetNode(inFront.GetSceneHandle()).m_WantsWillRenderObject = 1;
    s_DisableOnWillRender = false;
    // The lambda captures nothing, so what it records goes into statics, and these are reset
    // because they would survive a repeated run of the test.
    static std::vector<int32_t> s_Seen;
    static int s_WillRenderBefore = -1;
    s_Seen.clear();
    s_WillRenderCount = 0;
    auto callback = [](CullResults& results) {
        const dynamic_array<int32_t>& visible = results.m_VisibleIndices[kCullSceneRenderers];
        s_Seen.assign(visible.begin(), visible.end());
        // The start value of -1 differs from the expected 0, so 0 proves both that the callback
        // ran and that no message had gone out before it.
        s_WillRenderBefore = s_WillRenderCount;
    };
    GetGlobalCallbacks().m_AfterCulling.Register(callback);
    CullResults results;
    Cull(MakeViewParameters(), results);
    // The callback list is global, so an entry left behind would run during the culls of later
    // tests.
    GetGlobalCallbacks().m_AfterCulling.Unregister(callback);
    s_DisableOnWillRender = true;
    EXPECT_EQ(s_Seen, std::vector<int32_t>{inFront.GetSceneHandle()});
    EXPECT_EQ(s_WillRenderBefore, 0);
    EXPECT_EQ(s_WillRenderCount, 1);
    // The scene's own callback marked the renderer seen.
    EXPECT_TRUE(inFront.IsVisibleInScene());
}

TEST_F(SceneCullingTest, SphericalLayerDistanceMeasuresToTheBoundsCentre)
{
    // Centre 10.5 away; its bounds (half size 2) reach to 8.5.
    MeshRenderer& renderer = MakeRenderer("Far", &MakeCube(2.0f), Vector3f(0, 0, -10.5f));
    struct Case
    {
        float m_Distance;
        bool m_Visible;
    };
    // Distance 0 sets no limit for the layer, so the renderer shows. At 10 it is culled although
    // its near face is only 8.5 away, because the centre at 10.5 is what counts, and 11 lets that
    // centre through.
    for (const Case& c : {Case{0.0f, true}, Case{10.0f, false}, Case{11.0f, true}})
    {
        SCOPED_TRACE(c.m_Distance);
        SceneCullingParameters params = MakeViewParameters();
        float distances[kCullingLayerCount] = {};
        distances[0] = c.m_Distance;
        SetLayerCullDistances(params, distances, kLayerCullSpherical, 100.0f);
        CullResults results;
        EXPECT_EQ(Cull(params, results).size(), c.m_Visible ? 1u : 0u);
        (void)renderer;
    }
}

TEST_F(SceneCullingTest, PlanarLayerDistanceZeroCullsAtTheFarPlane)
{
    SceneCullingParameters params = MakeViewParameters();
    float distances[kCullingLayerCount] = {};
    distances[1] = 50.0f;
    SetLayerCullDistances(params, distances, kLayerCullPlanar, 100.0f);
    // These nodes never enter the scene: the distance test is called directly, so the frustum
    // planes cannot hide a wrong answer at 101.
    SceneNode defaultLayer;
    SceneNode nearLayer;
    nearLayer.m_Layer = 1;
    const AABB at60(Vector3f(0, 0, -60), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB at99(Vector3f(0, 0, -99), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB at101(Vector3f(0, 0, -101), Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(PassesLayerCullDistance(defaultLayer, at99, params));
    EXPECT_FALSE(PassesLayerCullDistance(defaultLayer, at101, params));
    EXPECT_TRUE(PassesLayerCullDistance(defaultLayer, at60, params));
    // With a limit of 50 the box at 60 fails, as even its near face is 59.5 away. The same box
    // passes on the default layer, whose 0 falls back to the far distance of 100.
    EXPECT_FALSE(PassesLayerCullDistance(nearLayer, at60, params));
}

TEST_F(SceneCullingTest, ARendererDisabledByOnWillRenderObjectStaysInThisCull)
{
    Mesh& cube = MakeCube();
    MeshRenderer& watcher = MakeRenderer("Watcher", &cube, Vector3f(0, 0, -5));
    MeshRenderer& other = MakeRenderer("Other", &cube, Vector3f(0, 0, -6));
    RendererScene& scene = GetRendererScene();
    // Only the watcher is flagged, so one message is expected although both renderers are visible.
    scene.GetNode(watcher.GetSceneHandle()).m_WantsWillRenderObject = 1;
    s_WillRenderCount = 0;

    CullResults results;
    const std::vector<int32_t> visible = Cull(MakeViewParameters(), results);
    EXPECT_EQ(s_WillRenderCount, 1);
    EXPECT_FALSE(watcher.GetEnabled());
    // The watcher is disabled while the cull's messages run, yet both lists keep it. Its node
    // waits as one pending removal, so the indices already handed out still name the right nodes.
    EXPECT_EQ(visible.size(), 2u);
    EXPECT_EQ(results.m_VisibleNodes.size(), 2u);
    EXPECT_EQ(scene.GetNodeCount(), 2u);
    EXPECT_EQ(scene.GetPendingRemovalCount(), 1u);
    scene.ApplyDeferredRemovals();
    ASSERT_EQ(scene.GetNodeCount(), 1u);
    // Once the watcher's node at 0 is gone, the other renderer drops from handle 1 to 0.
    EXPECT_EQ(other.GetSceneHandle(), 0);
}

// "OnBecameVisible" on one renderer destroys another renderer's game object
// at once, while the cull's visible nodes still point at it.
class SceneCullingDestroyTest : public SceneCullingTest
{
protected:
    // Replaces the base fixture's registration without calling it, so the handler that disables
    // renderers is not set up here.
    void RegisterTestHandlers() override
    {
        RegisterMessageHandler(ClassIDs::MeshFilter, kOnBecameVisible, &DestroyVictim, kMessageParameterNone);
    }
    static void DestroyVictim(Object& receiver, int32_t, const MessageData&)
    {
        // The victim becomes visible as well and its filter gets the same message, so the ID check
        // lets only the destroyer act.
        if (static_cast<Component&>(receiver).GetGameObject().GetInstanceID() != s_DestroyerID)
            return;
        // Looking the victim up by ID gives null once it is gone, so a repeated message does
        // nothing.
        if (Object* victim = FindInObjectIDMap(s_VictimID))
            DestroyObjectChecked(victim, false);
    }
    static inline int32_t s_DestroyerID = 0;
    static inline int32_t s_VictimID = 0;
};

TEST_F(SceneCullingDestroyTest, ARendererDestroyedAtOnceFromACullsScriptsIsRefusedAndNoNodeNamesADeadRenderer)
{
    Mesh& cube = MakeCube();
    MeshRenderer& destroyer = MakeRenderer("Destroyer", &cube, Vector3f(0, 0, -5));
    MeshRenderer& victim = MakeRenderer("Victim", &cube, Vector3f(0, 0, -6));
    s_DestroyerID = destroyer.GetGameObject().GetInstanceID();
    s_VictimID = victim.GetGameObject().GetInstanceID();
    // Taken while the renderer is certainly alive, so the loop below can ask whether it still
    // exists without reading through a pointer that might be dead.
    const int32_t victimRendererID = victim.GetInstanceID();

    LogCapture log;
    CullResults results;
    Cull(MakeViewParameters(), results);
    // Disarms the handler, so no later message in this test can destroy anything.
    s_DestroyerID = 0;

    ASSERT_NE(FindInObjectIDMap(s_VictimID), nullptr);
    ASSERT_EQ(results.m_VisibleNodes.size(), 2u);
    for (const VisibleNode& node : results.m_VisibleNodes)
        EXPECT_TRUE(node.m_Renderer == &destroyer || (node.m_Renderer == &victim && FindInObjectIDMap(victimRendererID) != nullptr));
    // Other messages may be logged too; it is enough that one entry starts with the refusal text.
    bool refused = false;
    for (const LogCapture::Entry& entry : log.Entries())
        refused |= entry.m_Message.find("Destroying GameObjects immediately is not permitted") == 0;
    EXPECT_TRUE(refused);
    // Outside the cull the same call destroys at once.
    DestroyObjectChecked(FindInObjectIDMap(s_VictimID), false);
    EXPECT_EQ(FindInObjectIDMap(s_VictimID), nullptr);
}

TEST_F(SceneCullingTest, HiddenDetailLevelsAreCulledAndVisibleOnesCarryTheirFade)
{
    ManualPlayerClock clock;
    // A hand-set clock keeps time-dependent fades from varying with the speed of the run. It is a
    // local, so the previous clock must be back in place before the test returns.
    PlayerClock* previousClock = SetPlayerClock(&clock);
    clock.SetSeconds(1.0);
    // Groups of three levels (bounds 10, 20, 40 at v = 2 x distance), each
    // level one renderer at the group's point; level 1 fades by percentage.
    // Group 4 lies behind the camera, its renderers outside the view.
    LODManager manager;
    Mesh& cube = MakeCube();
    std::vector<MeshRenderer*> renderers;
    for (int g = 0; g < 5; ++g)
    {
        LODGroupRecord record;
        // Groups 0 to 3 stand 3, 8, 13 and 18 in front of the camera, giving v = 6, 16, 26 and 36.
        // Against bounds 10, 20 and 40 they show levels 0, 1, 2 and 2. Group 4 is 8 behind the
        // camera, so it has a level to show but fails the frustum test.
        record.m_ReferencePoint = g < 4 ? Vector3f(0.0f, 0.0f, -3.0f - 5.0f * g) : Vector3f(0.0f, 0.0f, 8.0f);
        record.m_LevelCount = 3;
        record.m_UpperBounds[0] = 10.0f;
        record.m_UpperBounds[1] = 20.0f;
        record.m_UpperBounds[2] = 40.0f;
        record.m_CullingBound = 80.0f;
        record.m_FadeWords[1] = kLODFadePercentage;
        const int32_t group = manager.AddGroup(record);
        for (int level = 0; level < 3; ++level)
        {
            MeshRenderer& renderer = MakeRenderer("Level", &cube, record.m_ReferencePoint);
            // Each renderer names its pool, its group and one bit for its level: 1, 2 or 4. It
            // shows only when the evaluated mask of its group has that bit.
            renderer.SetLODGroup(static_cast<uint16_t>(manager.GetPoolIndex()), static_cast<uint16_t>(group),
                                 1u << level);
            renderers.push_back(&renderer);
        }
    }
    // A renderer naming a group the data does not hold stays as if in none.
    MeshRenderer& stray = MakeRenderer("Stray", &cube, Vector3f(0.0f, 0.0f, -5.0f));
    // Index 999 lies beyond the evaluated groups, so the level mask is ignored and only the
    // frustum decides. At z = -5 the renderer is visible and makes the fifth result.
    stray.SetLODGroup(static_cast<uint16_t>(manager.GetPoolIndex()), 999, 1);

    SceneCullingParameters params = MakeViewParameters();
    LODCameraParameters camera;
    camera.m_FieldOfView = 90.0f;
    const LODDataArray data = manager.EvaluateForCamera(camera, 1, 0.02f);
    // The data goes into the slot of the pool index the renderers were given, and before the cull,
    // which looks masks and fades up there.
    params.m_LODData[manager.GetPoolIndex()] = data;
    CullResults results;
    const std::vector<int32_t> visible = Cull(params, results);

    // The same tests one renderer at a time, with the masks applied.
    const RendererScene& scene = GetRendererScene();
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < static_cast<int32_t>(scene.GetNodeCount()); ++i)
    {
        const SceneNode& node = scene.GetNodes()[i];
        // The order of these conditions matters: the group index is compared with the count before
        // it is used on the masks, so the stray's 999 never reads past their end.
        const bool levelShown = node.m_DetailLevelMask == 0 || node.m_DetailLevelGroupIndex >= data.m_Count ||
                                (data.m_Masks[node.m_DetailLevelGroupIndex] & node.m_DetailLevelMask) != 0;
        if (levelShown && IntersectAABBPlaneBounds(scene.GetBounds()[i], params.m_CullingPlanes, kFrustumPlaneCount))
            expected.push_back(i);
    }
    EXPECT_EQ(visible, expected);
    // Groups at v = 6, 16, 26, 36: one level each, the behind group none.
    EXPECT_EQ(visible.size(), 5u);
    for (const VisibleNode& node : results.m_VisibleNodes)
    {
        const auto it = std::find(renderers.begin(), renderers.end(), node.m_Renderer);
        // Only the stray is absent from the list, and it has no level whose fade could be checked.
        if (it == renderers.end())
            continue;
        // Renderers were added three to a group, so the index is 3 x group + level, and 4 is level
        // 1 of group 1. Its v of 16 lies 0.6 of the way from bound 10 to bound 20.
        const int index = static_cast<int>(it - renderers.begin());
        // Level 1 of group 1 is at v = 16: a percentage fade of 0.6, negative.
        EXPECT_NEAR(node.m_LODFade, index == 4 ? -0.6f : 0.0f, 1e-5f) << index;
    }
    SetPlayerClock(previousClock);
}

TEST_F(SceneCullingTest, IntermediateRenderersAreCulledAfterTheSceneAndFreedWhenCleared)
{
    MeshRenderer& sceneRenderer = MakeRenderer("Scene", &MakeCube(), Vector3f(0, 0, -10));
    RendererScene& scene = GetRendererScene();
    IntermediateRenderers& intermediate = scene.GetIntermediateRenderers();
    const Vector3f half(0.5f, 0.5f, 0.5f);
    // A null renderer is refused with -1 and takes no slot: the next one added still gets index 0.
    EXPECT_EQ(intermediate.Add(nullptr, 0), -1);
    BoxIntermediateRenderer* behind = BoxIntermediateRenderer::Make(AABB(Vector3f(0, 0, 10), half));
    BoxIntermediateRenderer* inFront = BoxIntermediateRenderer::Make(AABB(Vector3f(0, 0, -20), half));
    EXPECT_EQ(intermediate.Add(behind, 0), 0);
    EXPECT_EQ(intermediate.Add(inFront, 0), 1);
    EXPECT_EQ(BoxIntermediateRenderer::s_Alive, 2);

    CullResults results;
    EXPECT_EQ(Cull(MakeViewParameters(), results), std::vector<int32_t>{sceneRenderer.GetSceneHandle()});
    ASSERT_EQ(results.m_VisibleIndices[kCullSceneIntermediate].size(), 1u);
    // This index counts within the intermediate list, not among the scene's nodes: "behind" is 0
    // and fails the frustum, "inFront" is 1.
    EXPECT_EQ(results.m_VisibleIndices[kCullSceneIntermediate][0], 1);
    // The scene's renderers first, then the intermediate ones.
    ASSERT_EQ(results.m_VisibleNodes.size(), 2u);
    EXPECT_EQ(results.m_VisibleNodes[0].m_Renderer, static_cast<BaseRenderer*>(&sceneRenderer));
    EXPECT_EQ(results.m_VisibleNodes[1].m_Renderer, inFront);
    EXPECT_EQ(results.m_VisibleNodes[1].m_WorldAABB.m_Center.z, -20.0f);
    // Only the scene's own nodes take part in its visibility bookkeeping.
    EXPECT_EQ(scene.GetNodeCount(), 1u);

    // Clearing from an index at or past the end frees nothing; from 1 the
    // second goes; the frame's end clears the rest.
    intermediate.Clear(2);
    intermediate.Clear(5);
    EXPECT_EQ(intermediate.GetCount(), 2u);
    // The list owns its renderers, so this deletes "inFront". The pointer to it in the earlier
    // cull results is dead from here on, and those results are not read again.
    intermediate.Clear(1);
    EXPECT_EQ(intermediate.GetCount(), 1u);
    EXPECT_EQ(BoxIntermediateRenderer::s_Alive, 1);
    // Clearing from 1 leaves the entry below it in place with its index unchanged.
    EXPECT_EQ(intermediate.GetNodes()[0].m_Renderer, behind);
    scene.ClearIntermediateRenderers();
    EXPECT_EQ(intermediate.GetCount(), 0u);
    EXPECT_EQ(BoxIntermediateRenderer::s_Alive, 0);
    // Clearing a list that is already empty must do no harm.
    scene.ClearIntermediateRenderers();
    CullResults empty;
    Cull(MakeViewParameters(), empty);
    EXPECT_TRUE(empty.m_VisibleIndices[kCullSceneIntermediate].empty());
}

// Runs under the thread sanitizer too: the chunk jobs and their combine step
// write the lists the calling thread reads after the fence.
class SceneCullingThreaded : public SceneCullingTest
{
};

TEST_F(SceneCullingThreaded, RandomScenesMatchABruteForceTestInNodeOrderForAnyWorkerCount)
{
    // The loop below creates and destroys its own queue for each worker count, so one left over
    // from elsewhere would falsify the round without workers.
    ASSERT_FALSE(JobQueueExists());
    Mesh& cube = MakeCube();
    // A fixed seed gives the same scene on every run of a build, so a failure can be repeated.
    std::mt19937 random(56);
    // The range reaches past the far plane at 100 and behind the camera, so the scene holds both
    // visible and culled renderers.
    std::uniform_real_distribution<float> coordinate(-120.0f, 120.0f);
    std::uniform_int_distribution<int> layer(0, 4);
    for (int i = 0; i < 1000; ++i)
    {
        MeshRenderer& renderer =
            MakeRenderer("Random", &cube, Vector3f(coordinate(random), coordinate(random), coordinate(random)));
        renderer.GetGameObject().SetLayer(static_cast<uint32_t>(layer(random)));
    }
    SceneCullingParameters params = MakeViewParameters();
    params.m_CullingMask = ~(1u << 2);
    // The comparison loop reads the bounds itself before the first cull, so pending changes must
    // already be in.
    GetRendererScene().ApplyPendingBoundsUpdates();

    // The same tests, one renderer at a time, over the scene's arrays.
    std::vector<int32_t> expected;
    const RendererScene& scene = GetRendererScene();
    // Walking the nodes upwards makes the expected list ascending. Comparing whole lists then
    // checks the order across chunks as well as the contents.
    for (int32_t i = 0; i < static_cast<int32_t>(scene.GetNodeCount()); ++i)
        if ((params.m_CullingMask & (1u << scene.GetNodes()[i].m_Layer)) != 0 &&
            IntersectAABBPlaneBounds(scene.GetBounds()[i], params.m_CullingPlanes, kFrustumPlaneCount))
            expected.push_back(i);
    // Guards against an empty or nearly empty scene, which would match without testing much.
    ASSERT_GT(expected.size(), 10u);

    // Zero runs with no job queue at all, and the others with one of that size. The visible list
    // must be the same each time; only the number of jobs may change.
    for (int workers : {0, 1, 2, 8})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobQueue("Nuvra Job System", "Worker Thread", workers);
        CullResults results;
        EXPECT_EQ(Cull(params, results), expected);
        EXPECT_EQ(results.m_ScheduledJobCount, CalculateCullChunkCount(1000, kCullChunkSize, workers));
        if (workers > 0)
            DestroyJobQueue();
    }
    // Each result is the smallest of three limits with chunks of 256 nodes. 1000 nodes need 4
    // chunks. 10000 need 40, but one worker allows 2 x 1 + 2 = 4. 100000 need 391 and eight
    // workers allow 18, so the cap of 16 decides.
    EXPECT_EQ(CalculateCullChunkCount(1000, kCullChunkSize, 8), 4);
    EXPECT_EQ(CalculateCullChunkCount(10000, kCullChunkSize, 1), 4);
    EXPECT_EQ(CalculateCullChunkCount(100000, kCullChunkSize, 8), 16);
}

// The per-type callback the visible-list test registers for mesh renderers.
std::vector<std::vector<BaseRenderer*>> s_MeshTypeCalls;
// Copies the range into a new entry for each call, so the number of entries tells how often the
// callback ran and each entry tells what it was given.
void RecordMeshRenderers(BaseRenderer* const* renderers, int count, Camera*)
{
    s_MeshTypeCalls.emplace_back(renderers, renderers + count);
}
int s_SpriteTypeCalls = 0;
void CountSpriteRenderers(BaseRenderer* const*, int, Camera*)
{
    ++s_SpriteTypeCalls;
}

TEST_F(SceneCullingThreaded, VisibleListsAssembledInChunkJobsKeepNodeOrder)
{
    ASSERT_FALSE(JobQueueExists());
    // 2,400 renderers in front of the camera, all visible: enough for
    // several visible-list chunks. Every third wants "OnWillRenderObject".
    Mesh& cube = MakeCube();
    constexpr int kCount = 2400;
    // Fifty columns and 48 rows spaced 0.8 apart run from -20 to 19.2 in x and to 17.6 in y. At
    // depth 50 the view spans -50 to 50, so the grid fits with room to spare.
    for (int i = 0; i < kCount; ++i)
        MakeRenderer("Grid", &cube, Vector3f(-20.0f + 0.8f * (i % 50), -20.0f + 0.8f * (i / 50), -50.0f));
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), size_t(kCount));
    // Both lists are read from the scene's own node array, so they hold the order the cull has to
    // keep rather than the order of creation.
    std::vector<BaseRenderer*> nodeOrder, wanting;
    for (int i = 0; i < kCount; ++i)
    {
        nodeOrder.push_back(scene.GetNodes()[i].m_Renderer);
        if (i % 3 == 0)
        {
            scene.GetNode(i).m_WantsWillRenderObject = 1;
            wanting.push_back(scene.GetNodes()[i].m_Renderer);
        }
    }
    // The same scene is culled again for every worker count. Disabling the renderers from their
    // message would take nodes away between rounds.
    s_DisableOnWillRender = false;
    const SceneCullingParameters params = MakeViewParameters();

    // Without callbacks for a type its list stays empty.
    {
        // This cull runs before anything is registered for mesh renderers. It still sends the
        // will-render messages, which is one reason the recorded order is cleared in each round.
        CullResults results;
        Cull(params, results);
        EXPECT_TRUE(results.m_RendererTypeLists[kRendererMesh].empty());
    }

    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_RendererTypeCallbacks[kRendererMesh].Register(&RecordMeshRenderers);
    callbacks.m_RendererTypeCallbacks[kRendererSprite].Register(&CountSpriteRenderers);
    for (int workers : {0, 1, 2, 8})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobQueue("Nuvra Job System", "Worker Thread", workers);
        s_MeshTypeCalls.clear();
        s_WillRenderOrder.clear();
        CullResults results;
        EXPECT_EQ(Cull(params, results).size(), size_t(kCount));
        EXPECT_EQ(results.m_VisibleListJobCount, CalculateCullChunkCount(kCount, kVisibleListChunkSize, workers));
        ASSERT_EQ(results.m_VisibleNodes.size(), size_t(kCount));
        std::vector<BaseRenderer*> visible;
        for (const VisibleNode& node : results.m_VisibleNodes)
            visible.push_back(node.m_Renderer);
        EXPECT_EQ(visible, nodeOrder);
        // Two separate checks: the list put together by the chunk jobs is in node order, and the
        // messages were then sent in that same order. Each should hold 800 of the 2400 renderers.
        EXPECT_EQ(std::vector<BaseRenderer*>(results.m_WillRenderObject.begin(), results.m_WillRenderObject.end()),
                  wanting);
        EXPECT_EQ(s_WillRenderOrder, wanting);
        // Mesh renderers' callback once with every one of them; no sprite renderer is visible.
        ASSERT_EQ(s_MeshTypeCalls.size(), 1u);
        EXPECT_EQ(s_MeshTypeCalls[0], nodeOrder);
        EXPECT_EQ(s_SpriteTypeCalls, 0);
        if (workers > 0)
            DestroyJobQueue();
    }
    // Taken out again because the callbacks are global and would otherwise record the culls of
    // later tests.
    callbacks.m_RendererTypeCallbacks[kRendererMesh].Unregister(&RecordMeshRenderers);
    callbacks.m_RendererTypeCallbacks[kRendererSprite].Unregister(&CountSpriteRenderers);
    s_DisableOnWillRender = true;
    // Eight workers would allow 16 blocks, so here the number of nodes sets the count.
    EXPECT_EQ(CalculateCullChunkCount(kCount, kVisibleListChunkSize, 8), 5);
}
// The block layout shared by camera and shadow-caster culls: camera culls
// split by 256 nodes, at most 2 x workers + 2 and 16 blocks, one block
// without workers, every block ceil(n / blocks) nodes and the last the
// rest; blocks keeping 3, 0 and 5 indices join into 8 in block order.
TEST(SceneCullBlocks, BlocksFollowNodesAndWorkersAndJoinInBlockOrder)
{
    // 1001 nodes need 4 blocks of ceil(1001 / 4) = 251, and the last gets 1001 - 753 = 248. 10000
    // on 3 workers stops at 2 x 3 + 2 = 8 blocks of 1250. No nodes give no blocks.
    const struct
    {
        int32_t nodes, workers, blocks, firstSize, lastSize;
    } cases[] = {
        {100, 3, 1, 100, 100},      {300, 3, 2, 150, 150},          {10000, 3, 8, 1250, 1250},
        {100000, 12, 16, 6250, 6250}, {100000, 0, 1, 100000, 100000}, {1000, 8, 4, 250, 250},
        {1001, 8, 4, 251, 248},     {0, 3, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        CullBlock blocks[kMaxChunksPerList];
        const int32_t count = ConfigureCullBlocks(c.nodes, kCullChunkSize, c.workers, blocks);
        // Stops on a wrong count, since the checks below index the array with it.
        ASSERT_EQ(count, c.blocks) << c.nodes << " on " << c.workers;
        // Without blocks there is no first or last one to look at, and count - 1 would index
        // before the array.
        if (count == 0)
            continue;
        EXPECT_EQ(blocks[0].first, 0);
        EXPECT_EQ(blocks[0].count, c.firstSize) << c.nodes;
        EXPECT_EQ(blocks[count - 1].count, c.lastSize) << c.nodes;
        // Each block must start where the ones before it end, and the total must equal the node
        // count. Together these rule out gaps and overlaps, which would lose a node or cull it
        // twice.
        int32_t covered = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(blocks[i].first, covered) << c.nodes << " block " << i;
            covered += blocks[i].count;
        }
        EXPECT_EQ(covered, c.nodes);
    }

    // Three blocks of five slots keeping 3, 0 and 5 indices.
    std::vector<int32_t> indices = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1, 10, 11, 12, 13, 14};
    // Each block owns five slots and fills them from the front; -1 marks the slots it left unused,
    // none of which may appear in the joined result.
    const int32_t starts[3] = {0, 5, 10};
    const int32_t kept[3] = {3, 0, 5};
    // The join works in place: block 0 stays at slots 0 to 2, block 1 adds nothing, and block 2
    // moves from slots 10 to 14 down to 3 to 7. Only the first 8 entries are meaningful
    // afterwards, so only those are compared.
    ASSERT_EQ(CombineCullBlocks(indices.data(), starts, kept, 3), 8);
    EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.begin() + 8),
              (std::vector<int32_t>{1, 2, 3, 10, 11, 12, 13, 14}));
}

} // namespace
} // namespace Nuvra::Testing
