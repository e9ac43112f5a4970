// The renderer scene: swap-removal and deferred removals, and the two
// visibility steps of a frame.

#include "Runtime/Camera/RendererScene.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
using RendererSceneTest = RendererTest;

// Handles are indices into the node array, so ten renderers hold 0 to 9. Removing two under the
// lock only queues them, and applying the queue leaves slots 0 to 7. The survivors that held
// handles past the new end must therefore have moved into the gaps and been told their new index.
TEST_F(RendererSceneTest, DeferredRemovalsLeaveEveryRendererKnowingItsHandle)
{
    Mesh& cube = MakeCube();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 10; ++i)
        renderers.push_back(&MakeRenderer("Node", &cube));
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), 10u);

    scene.Lock();
    // Removed through the renderers, as disabling them during culling would.
    renderers[7]->SetEnabled(false);
    renderers[3]->SetEnabled(false);
    EXPECT_EQ(scene.GetNodeCount(), 10u);
    EXPECT_EQ(scene.GetPendingRemovalCount(), 2u);
    scene.Unlock();
    scene.ApplyDeferredRemovals();

    ASSERT_EQ(scene.GetNodeCount(), 8u);
    // Checks each handle against its slot: a moved renderer still holding its old handle would
    // later remove or change another renderer's node.
    for (size_t i = 0; i < scene.GetNodeCount(); ++i)
    {
        auto* renderer = static_cast<MeshRenderer*>(scene.GetNodes()[i].m_Renderer);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetSceneHandle(), static_cast<int32_t>(i));
        EXPECT_NE(renderer, renderers[3]);
        EXPECT_NE(renderer, renderers[7]);
    }
}

TEST_F(RendererSceneTest, AnOutOfRangeRemovalIsRefused)
{
    MakeRenderer("Only", &MakeCube());
    RendererScene& scene = GetRendererScene();
    // With one node the only valid handle is 0, so 1 is the first index past the end, and -1 tests
    // the negative side.
    for (SceneHandle handle : {-1, 1, 100})
    {
        // A fresh capture for each handle lets the test demand exactly one message per refusal.
        LogCapture log;
        EXPECT_EQ(scene.RemoveRenderer(handle), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, "Invalid SceneHandle");
    }
    EXPECT_EQ(scene.GetNodeCount(), 1u);
}

TEST_F(RendererSceneTest, AdditionsAreRefusedWhileLockedAndRetriedLater)
{
    Mesh& cube = MakeCube();
    RendererScene& scene = GetRendererScene();
    scene.Lock();
    MeshRenderer& renderer = MakeRenderer("Late", &cube);
    EXPECT_FALSE(renderer.IsInScene());
    scene.Unlock();
    // Unlocking alone is not relied on to add the refused renderer: the test flags it again, and
    // the next update pass makes the second attempt.
    renderer.SetNeedsUpdate(true);
    UpdateRenderers(false);
    EXPECT_TRUE(renderer.IsInScene());
}

struct DestroyOnVisible
{
    GameObject* m_Target = nullptr;
    // Stays -1 until the destroy has run, so a callback that never fired cannot pass for a node
    // count.
    int m_Nodes = -1;
    static void OnEvent(void* userData, Object*, ObjectEventKind kind)
    {
        auto* self = static_cast<DestroyOnVisible*>(userData);
        if (kind != kObjectEventBecameVisible || self->m_Target == nullptr)
            return;
        GameObject* target = self->m_Target;
        // Cleared before the destroy, so any later event returns early instead of using a pointer
        // to a destroyed object.
        self->m_Target = nullptr;
        DestroyGameObjectHierarchy(*target);
        self->m_Nodes = static_cast<int>(GetRendererScene().GetNodeCount());
    }
};

TEST_F(RendererSceneTest, ARendererDestroyedWhileBecomingVisibleGoesAfterThePass)
{
    Mesh& cube = MakeCube();
    MeshRenderer& first = MakeRenderer("First", &cube);
    MeshRenderer& doomed = MakeRenderer("Doomed", &cube);
    MeshRenderer& last = MakeRenderer("Last", &cube);
    VisibilityEvents events;
    AddObjectEventCallback(&last, &VisibilityEvents::OnEvent, &events);
    DestroyOnVisible destroyer{&doomed.GetGameObject()};
    AddObjectEventCallback(&first, &DestroyOnVisible::OnEvent, &destroyer);

    RendererScene& scene = GetRendererScene();
    const int32_t visible[] = {0, 1, 2};
    scene.OnCulled(visible, 3);
    // The node stayed while the pass ran, and the renderer after it was still told.
    EXPECT_EQ(destroyer.m_Nodes, 3);
    // "Last" comes after "Doomed" in the visible list, so its single event shows that the pass
    // went on beyond the destroyed renderer.
    EXPECT_EQ(events.m_Visible, 1);
    scene.ApplyDeferredRemovals();
    ASSERT_EQ(scene.GetNodeCount(), 2u);
    // Removing slot 1 of three moves the node at 2 into it, and the renderer's handle follows.
    EXPECT_EQ(last.GetSceneHandle(), 1);
    EXPECT_EQ(scene.GetNodes()[1].m_Renderer, static_cast<BaseRenderer*>(&last));
    // Both registrations hold pointers to locals of this test, so they go before those locals do.
    RemoveObjectEventCallback(&first, &DestroyOnVisible::OnEvent, &destroyer);
    RemoveObjectEventCallback(&last, &VisibilityEvents::OnEvent, &events);
}

TEST_F(RendererSceneTest, SeenOnceGivesOneVisibleThenOneInvisibleAtTheNextFrameStart)
{
    MeshRenderer& renderer = MakeRenderer("Blink", &MakeCube());
    VisibilityEvents events;
    AddObjectEventCallback(&renderer, &VisibilityEvents::OnEvent, &events);
    RendererScene& scene = GetRendererScene();
    const int32_t handle = renderer.GetSceneHandle();

    // Frame 1: seen by two cameras.
    scene.UpdateVisibilityAtFrameStart();
    scene.OnCulled(&handle, 1);
    // The second camera of the same frame finds the renderer already visible and sends nothing
    // more.
    scene.OnCulled(&handle, 1);
    EXPECT_EQ(events.m_Visible, 1);
    // Frame 2: seen by none; still visible until the frame after starts.
    scene.UpdateVisibilityAtFrameStart();
    scene.OnCulled(nullptr, 0);
    EXPECT_EQ(events.m_Invisible, 0);
    EXPECT_TRUE(renderer.IsVisibleInScene());
    scene.UpdateVisibilityAtFrameStart();
    EXPECT_EQ(events.m_Invisible, 1);
    EXPECT_FALSE(renderer.IsVisibleInScene());
    // One more start with nothing seen repeats neither event, because the renderer is already
    // invisible.
    scene.UpdateVisibilityAtFrameStart();
    EXPECT_EQ(events.m_Visible, 1);
    EXPECT_EQ(events.m_Invisible, 1);
    RemoveObjectEventCallback(&renderer, &VisibilityEvents::OnEvent, &events);
}
} // namespace
} // namespace Nuvra::Testing
