// Widgets: size, pivot, depth, colour and alpha as the panel sees them,
// anchors, the fitted box collider, and outside data made sane.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <limits>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::Pivot;
using ::Kite::ToolkitPanel;
using ::KiteTests::QuadWidget;
using NuvraEngine::Vector3;

class KiteWidgetTest : public KiteTest
{
protected:
    // The submitted quad's left, bottom, right, top in the panel's space.
    NuvraEngine::Vector4 SubmittedRect() const
    {
        // The rectangle is meaningful only while a single submission is live, since just the first
        // one is read.
        EXPECT_EQ(m_Backend->Live().size(), 1u);
        const std::vector<float>& p = m_Backend->Live().begin()->second.positions;
        // Starting from the first vertex instead of zero keeps the origin out of the bounds of a
        // quad that lies away from it.
        NuvraEngine::Vector4 rect(p[0], p[1], p[0], p[1]);
        // Positions are a flat run of x, y, z triples. The bound i + 2 admits only whole triples,
        // and z is left out of the rectangle.
        for (size_t i = 0; i + 2 < p.size(); i += 3)
        {
            rect.x = std::fmin(rect.x, p[i]);
            rect.y = std::fmin(rect.y, p[i + 1]);
            rect.z = std::fmax(rect.z, p[i]);
            rect.w = std::fmax(rect.w, p[i + 1]);
        }
        return rect;
    }
};

TEST_F(KiteWidgetTest, TheNinePivotsPlaceTheGeometryAroundTheTransform)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    QuadWidget* quad = AddQuad(root, "Quad", 0, 40, 20);
    // A position off the origin, with different x and y, makes a swapped axis or a missing offset
    // visible.
    quad->get_transform()->set_localPosition(Vector3(100.0f, 200.0f, 0.0f));
    struct Case
    {
        Pivot pivot;
        float left, bottom;
    };
    // Top row first, left to right.
    const Case cases[] = {
        {Pivot::TopLeft, 100, 180},   {Pivot::Top, 80, 180},   {Pivot::TopRight, 60, 180},
        {Pivot::Left, 100, 190},      {Pivot::Center, 80, 190}, {Pivot::Right, 60, 190},
        {Pivot::BottomLeft, 100, 200}, {Pivot::Bottom, 80, 200}, {Pivot::BottomRight, 60, 200},
    };
    for (const Case& c : cases)
    {
        quad->set_Pivot(c.pivot);
        // The new pivot reaches the backend only when the panel updates, so each case needs its
        // own pass before reading the rectangle.
        ToolkitPanel::UpdateAll();
        const NuvraEngine::Vector4 rect = SubmittedRect();
        EXPECT_EQ(rect.x, c.left) << static_cast<int>(c.pivot);
        EXPECT_EQ(rect.y, c.bottom) << static_cast<int>(c.pivot);
        EXPECT_EQ(rect.z - rect.x, 40.0f);
        EXPECT_EQ(rect.w - rect.y, 20.0f);
    }
}

TEST_F(KiteWidgetTest, SizeChangesMarkTheWidgetAndReanchorIt)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    QuadWidget* frame = AddQuad(root, "Frame", 0, 200, 100);
    QuadWidget* quad = AddQuad(root, "Quad", 1, 50, 50);
    // With this pivot the transform's x is the widget's left side, and a wider widget grows to the
    // right only.
    quad->set_Pivot(Pivot::BottomLeft);
    // Left side 10 in from the frame's left, right side at its centre.
    quad->leftAnchor = ::Kite::AnchorPoint::New(frame->get_transform(), 0.0f, 10);
    quad->rightAnchor = ::Kite::AnchorPoint::New(frame->get_transform(), 0.5f, 0);
    quad->UpdateAnchors();
    // The frame spans -100 to 100. The left side lands at -100 + 10 = -90 and the right at the
    // centre, 0, so the width is 90.
    EXPECT_EQ(quad->get_Width(), 90);
    EXPECT_EQ(quad->get_transform()->get_localPosition().x, -90.0f);
    // The panel pass uses up the changed mark, so the mark seen after set_Width comes from that
    // call alone.
    ToolkitPanel::UpdateAll();
    EXPECT_FALSE(quad->get_HasChanged());

    // A new width moves the anchor that holds the right side, so the next
    // anchor update keeps it.
    quad->set_Width(120);
    EXPECT_TRUE(quad->get_HasChanged());
    // The left side stays at -90, so the right one moves to -90 + 120 = 30, which is 30 past the
    // frame's centre.
    EXPECT_EQ(quad->rightAnchor->absolute, 30);
    EXPECT_EQ(quad->leftAnchor->absolute, 10);
    quad->UpdateAnchors();
    EXPECT_EQ(quad->get_Width(), 120);

    // The anchored widget follows its target when that one grows.
    frame->set_Width(400);
    quad->UpdateAnchors();
    // The frame now spans -200 to 200. The left side is at -200 + 10 = -190 and the right still at
    // 0 + 30, so the width is 190 + 30 = 220.
    EXPECT_EQ(quad->get_Width(), 220);
    EXPECT_EQ(quad->get_transform()->get_localPosition().x, -190.0f);
}

TEST_F(KiteWidgetTest, DepthReaddsTheWidgetToItsPanelInOrder)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    QuadWidget* a = AddQuad(root, "A", 0);
    QuadWidget* b = AddQuad(root, "B", 1);
    ToolkitPanel::UpdateAll();
    ASSERT_EQ((*panel->widgets)[0], a);
    a->set_Depth(2);
    // Still on the same panel directly after the depth change; the list order is checked after the
    // next update.
    EXPECT_EQ(a->get_Panel(), panel);
    ToolkitPanel::UpdateAll();
    EXPECT_EQ((*panel->widgets)[0], b);
    EXPECT_EQ((*panel->widgets)[1], a);
    EXPECT_EQ(a->get_RaycastDepth(), 2);
}

TEST_F(KiteWidgetTest, MovedUnderAnotherPanelTheWidgetJoinsIt)
{
    NuvraEngine::GameObject* first = MakeObject("First");
    ToolkitPanel* firstPanel = Add<ToolkitPanel>(first);
    NuvraEngine::GameObject* second = MakeObject("Second");
    ToolkitPanel* secondPanel = Add<ToolkitPanel>(second);
    // The two panels differ in alpha, so the final alpha tells which one the widget belongs to.
    secondPanel->set_Alpha(0.5f);
    QuadWidget* quad = AddQuad(first, "Quad", 0);
    ASSERT_EQ(quad->get_Panel(), firstPanel);
    EXPECT_FLOAT_EQ(quad->get_FinalAlpha(), 1.0f);

    quad->get_transform()->set_parent(second->get_transform());
    // The move in the hierarchy is followed by this call, which makes the widget look for its
    // panel again; it leaves the old panel's list and joins the new one.
    quad->ParentHasChanged();
    EXPECT_EQ(quad->get_Panel(), secondPanel);
    EXPECT_EQ(firstPanel->get_WidgetCount(), 0);
    EXPECT_FLOAT_EQ(quad->get_FinalAlpha(), 0.5f);
}

TEST_F(KiteWidgetTest, FinalAlphaFollowsTheRectsAbove)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    QuadWidget* outer = AddQuad(root, "Outer", 0);
    NuvraEngine::GameObject* innerObject = MakeObject("Inner", outer->get_gameObject());
    QuadWidget* inner = Add<QuadWidget>(innerObject);
    inner->set_Alpha(0.5f);
    ToolkitPanel::UpdateAll();
    EXPECT_FLOAT_EQ(inner->get_FinalAlpha(), 0.5f);

    panel->set_Alpha(0.5f);
    outer->set_Alpha(0.5f);
    // The alphas multiply down the chain: panel 0.5, outer 0.5 and inner 0.5 give 0.125, readable
    // before any panel update.
    EXPECT_FLOAT_EQ(inner->get_FinalAlpha(), 0.125f);
    // The drawn colour follows at the next update without the inner widget
    // being told.
    m_Backend->Forget();
    ToolkitPanel::UpdateAll();
    ASSERT_EQ(m_Backend->Submits().size(), 1u);
    const std::vector<uint8_t>& colors = m_Backend->Submits()[0].colors;
    // Colours are four bytes per vertex with alpha last. 0.25 * 255 = 63.75 is cut to 63, and
    // 0.125 * 255 = 31.875 to 31. Both quads share one submission, and vertex 7 belongs to the
    // second.
    EXPECT_EQ(colors[3], 63);  // the outer quad: 0.25
    EXPECT_EQ(colors[7 * 4 + 3], 31); // the inner quad: 0.125
}

TEST_F(KiteWidgetTest, SizesAndAlphasFromOutsideDataAreMadeSaneBeforeFilling)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    QuadWidget* quad = AddQuad(root, "Quad", 0);
    // As a scene document could hold them.
    quad->width = -50;
    quad->height = 0;
    quad->color.a = std::numeric_limits<float>::quiet_NaN();
    quad->MarkChanged();
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(quad->get_Width(), 2);
    EXPECT_EQ(quad->get_Height(), 2);
    // An alpha that is not a number becomes fully opaque, not invisible. The sizes are raised to
    // the minimum of 2.
    EXPECT_EQ(quad->get_Alpha(), 1.0f);
    // The geometry must be built from the corrected size too, not only the fields.
    const NuvraEngine::Vector4 rect = SubmittedRect();
    EXPECT_EQ(rect.z - rect.x, 2.0f);

    // Setters clamp too.
    quad->set_Width(-7);
    EXPECT_EQ(quad->get_Width(), 2);
    quad->set_Alpha(3.0f);
    EXPECT_EQ(quad->get_Alpha(), 1.0f);
    quad->set_Alpha(-1.0f);
    EXPECT_EQ(quad->get_Alpha(), 0.0f);
    EXPECT_FALSE(quad->get_IsVisible());
}

TEST_F(KiteWidgetTest, PostFillCallbackHitCheckAndReregistration)
{
    using ::KiteTests::WidgetHooks;
    NuvraEngine::GameObject* root = MakeObject("Panel");
    ToolkitPanel* panel = Add<ToolkitPanel>(root);
    QuadWidget* quad = AddQuad(root, "Quad", 0, 40, 40);

    // The callback sees the filled lists and may change them.
    quad->onPostFill = static_cast<::Kite::OnPostFillCallback*>(Vorpex::NewDelegate(
        ::Kite::OnPostFillCallback::VorpexClass(), nullptr, WidgetHooks::VorpexClass()->FindMethod("ShiftRight", 5, 0)));
    ToolkitPanel::UpdateAll();
    // The centred quad is 40 wide, so its left side would be at -20 without the callback's shift.
    EXPECT_EQ(SubmittedRect().x, WidgetHooks::kShift - 20.0f);

    // The hit check comes after the panel's own test.
    quad->hitCheck = static_cast<::Kite::HitCheck*>(Vorpex::NewDelegate(
        ::Kite::HitCheck::VorpexClass(), nullptr, WidgetHooks::VorpexClass()->FindMethod("LeftOfOrigin", 1, 0)));
    EXPECT_TRUE(quad->IsHitBy(Vector3(-10.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(quad->IsHitBy(Vector3(10.0f, 0.0f, 0.0f)));
    // The hook would still accept this point, so the refusal comes from the panel's own test,
    // which fails at zero alpha.
    panel->set_Alpha(0.0f);
    EXPECT_FALSE(quad->IsHitBy(Vector3(-10.0f, 0.0f, 0.0f)));
    panel->set_Alpha(1.0f);

    // Removed from its panel the widget is drawn no more; registered again
    // it is filled and drawn anew.
    const int32_t fills = quad->fills;
    quad->RemoveFromPanel();
    ToolkitPanel::UpdateAll();
    EXPECT_TRUE(m_Backend->Live().empty());
    EXPECT_EQ(quad->CreatePanel(), panel);
    ToolkitPanel::UpdateAll();
    EXPECT_EQ(m_Backend->Live().size(), 1u);
    EXPECT_EQ(quad->fills, fills + 1);
}

TEST_F(KiteWidgetTest, SetRectAndTheFittedBoxCollider)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<ToolkitPanel>(root);
    QuadWidget* quad = AddQuad(root, "Quad", 0);
    auto* box = quad->get_gameObject()->AddComponent<NuvraEngine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Set before SetRect, so that the resize is what fits the collider.
    quad->autoResizeBoxCollider = true;
    quad->set_Pivot(Pivot::TopLeft);
    quad->SetRect(10.0f, 20.0f, 60.0f, 30.0f);
    // The rectangle is given by its left and bottom sides, then width and height. The TopLeft
    // pivot puts the transform at the upper corner: x 10, y 20 + 30 = 50.
    EXPECT_EQ(quad->get_transform()->get_localPosition(), Vector3(10.0f, 50.0f, 0.0f));
    EXPECT_EQ(quad->get_Width(), 60);
    EXPECT_EQ(quad->get_Height(), 30);
    // The box centre is relative to the transform, which sits at the top left corner: half the
    // width to the right, 30, and half the height down, -15.
    EXPECT_EQ(box->get_center(), Vector3(30.0f, -15.0f, 0.0f));
    EXPECT_EQ(box->get_size(), Vector3(60.0f, 30.0f, 0.0f));
}
} // namespace
} // namespace Nuvra::KiteTests
