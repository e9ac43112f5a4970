// Panels: batching widgets into draw calls, sending the backend only what
// changed, splitting past 16-bit indices, render queues, and the visibility
// test through alpha, clip rectangles and parent panels.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::ToolkitPanel;
using ::KiteTests::QuadWidget;
using NuvraEngine::Vector3;

class KitePanelTest : public KiteTest
{
};

TEST_F(KitePanelTest, PanelsRebuildInTheLateUpdateOfEachFrame)
{
    // Frames as the player runs them: the time manager counts them on a
    // manual clock, then updates and late updates.
    ManualPlayerClock clock;
    PlayerClock* previousClock = SetPlayerClock(&clock);
    auto* time = static_cast<TimeManager*>(ProduceObject(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->ResetToDefaults();
    time->AwakeAfterLoad(kAwakeLoadedFromFile);
    time->ResetTime(true);
    SetManagerInTable(kTimeManagerIndex, time);
    auto frame = [&] {
        clock.Advance(1.0 / 60.0);
        time->Update();
        GetBehaviourManager().Update();
        GetLateBehaviourManager().Update();
    };
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    Add<ToolkitPanel>(MakeObject("Other"));
    QuadWidget* quad = AddQuad(root, "Quad", 0);
    EXPECT_TRUE(m_Backend->Submits().empty());
    frame();
    EXPECT_EQ(m_Backend->Submits().size(), 1u);

    // Changed between frames: drawn at the end of the next one, once,
    // however many panels there are.
    quad->set_Width(60);
    EXPECT_EQ(m_Backend->Submits().size(), 1u);
    frame();
    // No assertion may leave the test before the clock is put back.
    EXPECT_EQ(m_Backend->Submits().size(), 2u);
    if (m_Backend->Submits().size() == 2u)
    {
        EXPECT_FLOAT_EQ(m_Backend->Submits()[1].positions[6] - m_Backend->Submits()[1].positions[0], 60.0f);
    }
    frame();
    EXPECT_EQ(m_Backend->Submits().size(), 2u);
    SetManagerInTable(kTimeManagerIndex, nullptr);
    DestroySingleObject(time);
    SetPlayerClock(previousClock);
}

TEST_F(KitePanelTest, WidgetsOfOneMaterialBatchAndAnotherTextureBetweenSplitsThem)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    QuadWidget* first = AddQuad(root, "First", 0);
    QuadWidget* last = AddQuad(root, "Last", 2);
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(panel->get_DrawCallCount(), 1);
    ASSERT_EQ(m_Backend->Submits().size(), 1u);
    EXPECT_EQ(m_Backend->Submits()[0].VertexCount(), 8);

    // A widget with its own texture between them by depth: three calls, in depth order.
    QuadWidget* middle = AddQuad(root, "Middle", 1);
    middle->texture = MakeTexture();
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(panel->get_DrawCallCount(), 3);
    EXPECT_EQ((*panel->GetDrawCall(0)->widgets)[0], first);
    EXPECT_EQ((*panel->GetDrawCall(1)->widgets)[0], middle);
    EXPECT_EQ((*panel->GetDrawCall(2)->widgets)[0], last);
    EXPECT_EQ(m_Backend->Live().size(), 3u);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(panel->GetDrawCall(i)->get_RenderQueue(), 3000 + i);
        EXPECT_EQ(m_Backend->Live().at(panel->GetDrawCall(i)->handle).state.renderQueue, 3000 + i);
    }
    EXPECT_EQ(m_Backend->Live().at(panel->GetDrawCall(1)->handle).state.textureInstanceID,
              middle->texture->GetInstanceID());
    EXPECT_EQ(last->get_RenderQueue(), 3002);
}

TEST_F(KitePanelTest, OnlyTheDrawCallsThatChangedReachTheBackend)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    QuadWidget* a = AddQuad(root, "A", 0);
    QuadWidget* b = AddQuad(root, "B", 1);
    b->texture = MakeTexture();
    QuadWidget* c = AddQuad(root, "C", 2);
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(panel->get_DrawCallCount(), 3);
    const int32_t fillsOfA = a->fills, fillsOfC = c->fills;

    // Nothing changed: nothing is sent, nothing refilled.
    m_Backend->Forget();
    ToolkitPanel::UpdateAll();
    EXPECT_TRUE(m_Backend->Submits().empty());
    EXPECT_TRUE(m_Backend->StateUpdates().empty());

    // Setting a width to what it is changes nothing either.
    b->set_Width(b->get_Width());
    ToolkitPanel::UpdateAll();
    EXPECT_TRUE(m_Backend->Submits().empty());

    // A widget changed after the panels' update is drawn at the next
    // update, and only its own draw call is sent.
    b->set_Color(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(m_Backend->Submits().empty());
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(m_Backend->Submits().size(), 1u);
    EXPECT_EQ(m_Backend->Submits()[0].handle, panel->GetDrawCall(1)->handle);
    EXPECT_EQ(m_Backend->Submits()[0].colors[0], 255);
    EXPECT_EQ(m_Backend->Submits()[0].colors[1], 0);
    EXPECT_EQ(a->fills, fillsOfA);
    EXPECT_EQ(c->fills, fillsOfC);

    // Moving the panel sends its new pose, not its geometry.
    m_Backend->Forget();
    root->get_transform()->set_position(Vector3(5.0f, 0.0f, 0.0f));
    ToolkitPanel::UpdateAll();
    EXPECT_TRUE(m_Backend->Submits().empty());
    EXPECT_EQ(m_Backend->StateUpdates().size(), 3u);

    // Removing the middle widget merges the others into one call; the
    // surplus calls are released.
    m_Backend->Forget();
    b->set_enabled(false);
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(panel->get_DrawCallCount(), 1);
    EXPECT_EQ(m_Backend->Releases().size(), 2u);
    EXPECT_EQ(m_Backend->Live().size(), 1u);
}

TEST_F(KitePanelTest, RequestUpdateAndRefreshRebuildAtTheirOwnTimes)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    QuadWidget* quad = AddQuad(root, "Quad", 0);
    ToolkitPanel::UpdateAll();
    const int32_t fills = quad->fills;
    m_Backend->Forget();

    quad->RequestUpdate();
    EXPECT_EQ(quad->fills, fills);
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(quad->fills, fills + 1);
    EXPECT_EQ(m_Backend->Submits().size(), 1u);

    quad->Refresh();
    EXPECT_EQ(quad->fills, fills + 2);
    EXPECT_EQ(m_Backend->Submits().size(), 2u);
}

TEST_F(KitePanelTest, MoreVerticesThanSixteenBitIndicesReachGoIntoFurtherDrawCalls)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    // 10000 quads (40000 vertices) twice: 80000 vertices of one material.
    QuadWidget* a = AddQuad(root, "A", 0);
    QuadWidget* b = AddQuad(root, "B", 1);
    a->quads = 10000;
    b->quads = 10000;
    a->MarkChanged();
    b->MarkChanged();
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(panel->get_DrawCallCount(), 2);
    int32_t total = 0;
    for (const auto& [handle, submitted] : m_Backend->Live())
    {
        EXPECT_LE(submitted.VertexCount(), 65536);
        EXPECT_EQ(submitted.VertexCount() % 4, 0);
        total += submitted.VertexCount();
    }
    EXPECT_EQ(total, 80000);

    // One widget alone past the limit is cut between its quads.
    b->set_enabled(false);
    a->quads = 20000;
    a->MarkChanged();
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(panel->get_DrawCallCount(), 2);
    EXPECT_EQ(panel->GetDrawCall(0)->get_VertexCount(), ::Kite::KiteDrawCall::kMaxVertices);
    EXPECT_EQ(panel->GetDrawCall(1)->get_VertexCount(), 80000 - ::Kite::KiteDrawCall::kMaxVertices);
}

TEST_F(KitePanelTest, PanelsCountTheirRenderQueuesOnInDepthOrder)
{
    NuvraEngine::GameObject* back = MakeObject("Back");
    NuvraEngine::GameObject* front = MakeObject("Front");
    ToolkitPanel* frontPanel = Add<ToolkitPanel>(front);
    ToolkitPanel* backPanel = Add<ToolkitPanel>(back);
    frontPanel->set_Depth(1);
    AddQuad(back, "B0", 0);
    AddQuad(back, "B1", 1)->texture = MakeTexture();
    QuadWidget* f = AddQuad(front, "F", 0);
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(backPanel->GetDrawCall(1)->get_RenderQueue(), 3001);
    EXPECT_EQ(f->get_RenderQueue(), 3002);
    EXPECT_EQ(f->get_RaycastDepth(), 1000);

    // A panel may start where it likes.
    frontPanel->renderQueue = static_cast<int32_t>(::Kite::PanelRenderQueue::StartAt);
    frontPanel->startingRenderQueue = 4000;
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(f->get_RenderQueue(), 4000);
    EXPECT_EQ(m_Backend->Live().at(frontPanel->GetDrawCall(0)->handle).state.renderQueue, 4000);
}

TEST_F(KitePanelTest, VisibilityFollowsAlphaClipRectanglesAndParentPanels)
{
    NuvraEngine::GameObject* outerObject = MakeObject("Outer");
    ToolkitPanel* outer = Add<ToolkitPanel>(outerObject);
    outer->clipping = static_cast<int32_t>(::Kite::PanelClipping::SoftClip);
    outer->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f);
    NuvraEngine::GameObject* innerObject = MakeObject("Inner", outerObject);
    ToolkitPanel* inner = Add<ToolkitPanel>(innerObject);
    ASSERT_EQ(inner->get_ParentPanel(), outer);
    EXPECT_EQ(outer->get_ParentPanel(), nullptr);

    struct Case
    {
        const char* what;
        float outerAlpha;
        float innerAlpha;
        Vector3 point;
        bool visible;
    };
    const Case cases[] = {
        {"inside, both opaque", 1.0f, 1.0f, Vector3(10.0f, 10.0f, 0.0f), true},
        {"on the clip edge", 1.0f, 1.0f, Vector3(50.0f, -50.0f, 0.0f), true},
        {"outside the parent's clip rectangle", 1.0f, 1.0f, Vector3(60.0f, 0.0f, 0.0f), false},
        {"own alpha 0.001", 1.0f, 0.001f, Vector3(0.0f, 0.0f, 0.0f), true},
        {"own alpha 0.0009", 1.0f, 0.0009f, Vector3(0.0f, 0.0f, 0.0f), false},
        {"parent alpha 0.0009", 0.0009f, 1.0f, Vector3(0.0f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        outer->set_Alpha(c.outerAlpha);
        inner->set_Alpha(c.innerAlpha);
        EXPECT_EQ(inner->IsVisible(c.point), c.visible) << c.what;
    }

    // The inner panel's own clip rectangle, moved with its transform.
    outer->set_Alpha(1.0f);
    inner->set_Alpha(1.0f);
    inner->clipping = static_cast<int32_t>(::Kite::PanelClipping::SoftClip);
    inner->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 20.0f, 20.0f);
    innerObject->get_transform()->set_localPosition(Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_TRUE(inner->IsVisible(Vector3(35.0f, 5.0f, 0.0f)));
    EXPECT_FALSE(inner->IsVisible(Vector3(5.0f, 5.0f, 0.0f)));
    EXPECT_FALSE(inner->IsVisible(Vector3(55.0f, 5.0f, 0.0f)));

    // A widget's hit test is its panel's visibility and then its own check.
    QuadWidget* quad = AddQuad(innerObject, "Quad", 0);
    EXPECT_TRUE(quad->IsHitBy(Vector3(35.0f, 5.0f, 0.0f)));
    EXPECT_FALSE(quad->IsHitBy(Vector3(5.0f, 5.0f, 0.0f)));
}

TEST_F(KitePanelTest, ClipRectangleAndLayerTravelWithTheDrawCall)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    root->set_layer(5);
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    panel->clipping = static_cast<int32_t>(::Kite::PanelClipping::SoftClip);
    panel->baseClipRegion = NuvraEngine::Vector4(1.0f, 2.0f, 30.0f, 40.0f);
    panel->clipSoftness = NuvraEngine::Vector2(4.0f, 6.0f);
    AddQuad(root, "Quad", 0);
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(m_Backend->Live().size(), 1u);
    const KiteDrawState& state = m_Backend->Live().begin()->second.state;
    EXPECT_EQ(state.clipMode, KiteClipMode::kSoftClip);
    EXPECT_EQ(state.clipRange[2], 30.0f);
    EXPECT_EQ(state.clipSoftness[1], 6.0f);
    EXPECT_EQ(state.layer, 5);
}
} // namespace
} // namespace Nuvra::KiteTests
