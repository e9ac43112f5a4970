// Controls driven by the event camera's messages and by code: toggles and
// their groups, progress bars and sliders, buttons and their colours, grids
// and tables, and scroll views inside their panel.

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteScrollView.h"
#include "Kits/Kite/Controls/KiteTable.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <limits>

namespace Nuvra::KiteTests
{
namespace
{
using ::Kite::EventDelegate;
using ::Kite::KiteButton;
using ::Kite::KiteProgressBar;
using ::Kite::KiteToggle;
using ::KiteTests::QuadWidget;
using NuvraEngine::Color;
using NuvraEngine::Vector3;

// Builds small widget trees, drives them with messages, direct setters and simulated frames, and
// checks the resulting values, colours and positions. The change callbacks are plain functions
// with no state of their own, so they write to this shared list; its order is the order in which
// they ran, and SetUp empties it for each test. Start, tweens, momentum and requested layout
// advance only when a test calls Frame, so it matters whether a check stands before or after one.
// The pointer test also swaps in an event system with a scripted ray and puts the old one back.
std::vector<std::string> s_Seen;

// The context is the toggle that MakeToggle registered with the callback. The value is read while
// the list runs, so an entry such as "A off" also shows that the toggle already held its new value
// when it reported.
void SeeToggle(System::Object* context)
{
    auto* toggle = static_cast<KiteToggle*>(context);
    s_Seen.push_back(std::string(Vorpex::StringToUtf8(toggle->get_gameObject()->get_name()).c_str()) +
                     (toggle->get_value() ? " on" : " off"));
}

// Compares the static current with the bar handed over as context. It has to be read here, during
// the run, because the test expects it to be null again once set_Value has returned.
void SeeBar(System::Object* context)
{
    s_Seen.push_back(KiteProgressBar::current == context ? "current" : "other");
}

void SeeClick(System::Object*)
{
    s_Seen.push_back("click");
}

// Message arguments travel as managed objects, so a bool such as the pressed or hovered flag has
// to be boxed before it can be sent.
System::Object* Boxed(bool value)
{
    return Vorpex::BoxValue(Vorpex::ClassOf<bool>(), &value);
}

class KiteControlsTest : public KiteTest
{
protected:
    // The frame runs before the test has made any objects, so a control added later still has its
    // Start ahead of it until the test calls Frame itself.
    void SetUp() override
    {
        KiteTest::SetUp();
        s_Seen.clear();
        Frame(0.1);
    }

    // The callback is attached before the toggle's Start, so a change reported by Start would land
    // in s_Seen. The toggle is passed as its own context because SeeToggle has no other way to
    // know which one changed.
    KiteToggle* MakeToggle(const char* name, int32_t group)
    {
        auto* toggle = Add<KiteToggle>(MakeObject(name));
        toggle->group = group;
        EventDelegate::Add(toggle->onChange, &SeeToggle, toggle);
        return toggle;
    }
};

TEST_F(KiteControlsTest, ToggleSetBeforeStartOnlyStoresTheStartingValue)
{
    // Group 0 leaves the toggle on its own: it can be switched off with nothing else taking over,
    // which the "Check off" entry below relies on.
    KiteToggle* toggle = MakeToggle("Check", 0);
    toggle->Set(true);
    EXPECT_TRUE(toggle->get_value());
    EXPECT_TRUE(s_Seen.empty());
    Frame(0.1); // Start
    EXPECT_TRUE(toggle->get_value());
    EXPECT_TRUE(s_Seen.empty());
    // Once started, code sets run the change list like clicks do; the same value runs nothing.
    toggle->Set(false);
    toggle->Set(false);
    toggle->get_gameObject()->SendMessage(Vorpex::NewString("OnClick"));
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"Check off", "Check on"}));
}

TEST_F(KiteControlsTest, AGroupOfThreeKeepsOneOn)
{
    KiteToggle* a = MakeToggle("A", 1);
    KiteToggle* b = MakeToggle("B", 1);
    KiteToggle* c = MakeToggle("C", 1);
    // Set before the frame that runs Start, which turns A on from this field. The list checked
    // below begins with "A off", so taking the starting value is not reported as a change.
    a->startsActive = true;
    Frame(0.1);
    // One set gives two reports: the toggle that was on goes off first, then the new one reports
    // on. A handler that reacts to "B on" can therefore count on A being off already.
    b->set_value(true);
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"A off", "B on"}));
    // Clicking the one that is on leaves it on.
    b->get_gameObject()->SendMessage(Vorpex::NewString("OnClick"));
    c->Set(true);
    EXPECT_FALSE(a->get_value());
    EXPECT_FALSE(b->get_value());
    EXPECT_TRUE(c->get_value());
    EXPECT_EQ(KiteToggle::GetActiveToggle(1), c);
}

TEST_F(KiteControlsTest, ProgressBarValuesAreClampedAndSnapped)
{
    auto* bar = Add<KiteProgressBar>(MakeObject("Bar"));
    struct Case
    {
        int32_t steps;
        float set, value;
    };
    // With n steps the value snaps to the nearest of n evenly spaced stops from 0 to 1, so there
    // are n - 1 gaps. For five steps 0.33 * 4 = 1.32 rounds to 1, giving 0.25, and 0.4 * 4 = 1.6
    // rounds to 2, giving 0.5. Two steps leave only 0 and 1. Zero steps means clamping without
    // snapping, and NaN, which ordinary comparisons would let through a clamp, ends as 0.
    const Case cases[] = {
        {0, 1.5f, 1.0f},  {0, -1.0f, 0.0f}, {0, 0.33f, 0.33f},
        {5, 0.33f, 0.25f}, {5, 0.4f, 0.5f},  {2, 0.6f, 1.0f},
        {0, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases)
    {
        // The step count is set before the value because snapping is checked on what set_Value
        // stores. The one bar serves all cases, so each starts from the value the case before left
        // behind.
        bar->numberOfSteps = c.steps;
        bar->set_Value(c.set);
        EXPECT_FLOAT_EQ(bar->get_Value(), c.value) << c.set << " in " << c.steps << " steps";
    }
}

TEST_F(KiteControlsTest, ProgressBarChangesRunTheListWithTheBarAsCurrent)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<::Kite::ToolkitPanel>(root);
    auto* bar = Add<KiteProgressBar>(MakeObject("Bar", root));
    QuadWidget* background = AddQuad(root, "Background", 0, 200, 20);
    QuadWidget* foreground = AddQuad(root, "Foreground", 1, 200, 20);
    bar->backgroundWidget = background;
    bar->foregroundWidget = foreground;
    EventDelegate::Add(bar->onChange, &SeeBar, bar);
    bar->set_Value(0.25f);
    // The foreground is resized as part of the set, with no frame in between: a quarter of the 200
    // wide background is 50.
    EXPECT_EQ(foreground->get_Width(), 50);
    bar->set_Value(0.25f);
    // 0.26 snaps to 0.25 with five steps: nothing changed.
    bar->numberOfSteps = 5;
    bar->set_Value(0.26f);
    // Three sets but one entry: the repeated 0.25 and the 0.26 that snaps back to it are compared
    // after snapping and count as no change.
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"current"}));
    EXPECT_EQ(KiteProgressBar::current, nullptr);
    // The bar draws nothing itself here; its alpha is passed on to the widgets assigned to it,
    // which the background check shows.
    bar->set_Alpha(0.5f);
    EXPECT_FLOAT_EQ(bar->get_Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(background->get_Alpha(), 0.5f);
}

TEST_F(KiteControlsTest, SliderKeysMoveByOneStep)
{
    auto* slider = Add<::Kite::KiteSlider>(MakeObject("Slider"));
    slider->numberOfSteps = 5;
    slider->set_Value(0.5f);
    // Sends a key the way the event system would, as an OnKey message carrying the boxed key code.
    auto key = [&](NuvraEngine::KeyCode code) {
        slider->get_gameObject()->SendMessage(Vorpex::NewString("OnKey"),
                                              Vorpex::BoxValue(Vorpex::ClassOf<NuvraEngine::KeyCode>(), &code));
    };
    // Five steps have four gaps, so one key press moves by 1 / 4: 0.5 becomes 0.75. Of the next
    // two presses the first reaches 1 and the second is held there, so a single press back gives
    // 0.75 with no overshoot to undo first.
    key(NuvraEngine::KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->get_Value(), 0.75f);
    key(NuvraEngine::KeyCode::RightArrow);
    key(NuvraEngine::KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->get_Value(), 1.0f);
    key(NuvraEngine::KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->get_Value(), 0.75f);
}

// An event system whose pointer is a fixed world ray (or none).
struct RayEvents : ::Kite::KiteEventSystem
{
    // Everything but the ray and Notify answers "nothing": no selection, no key held, no focus.
    // The slider's value in the test can then come only from the messages sent and the ray.
    NuvraEngine::GameObject* GetSelectedObject() override { return nullptr; }
    void SetSelectedObject(NuvraEngine::GameObject*, ::Kite::KiteControlScheme) override {}
    ::Kite::KiteControlScheme GetCurrentScheme() override { return ::Kite::KiteControlScheme::Mouse; }
    int32_t GetCurrentKey() override { return 0; }
    NuvraEngine::GameObject* GetCurrentPointerObject() override { return nullptr; }
    NuvraEngine::GameObject* GetControllerObject() override { return nullptr; }
    bool GetInputHasFocus() override { return false; }
    void SetInputHasFocus(bool) override {}
    void Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument) override
    {
        ::Kite::SendKiteNotification(target, message, argument);
    }
    bool GetKeyDown(int32_t) override { return false; }
    bool GetKey(int32_t) override { return false; }
    bool GetKeyUp(int32_t) override { return false; }
    float GetAxis(const char*) override { return 0.0f; }
    // Origin and direction are filled in even when the answer is false, so a caller that ignored
    // the result would still move the slider. The "no pointer" step depends on this to notice such
    // a caller.
    bool GetCurrentPointerRay(Vector3& origin, Vector3& direction) override
    {
        origin = m_Origin;
        direction = m_Direction;
        return m_Pointing;
    }
    bool m_Pointing = true;
    Vector3 m_Origin;
    Vector3 m_Direction{0.0f, 0.0f, 1.0f};
};

// The bar spans x -100..100 in the plane z = 0; the pointer's ray comes
// from z = -5 (and once from the side, along the plane).
TEST_F(KiteControlsTest, SliderFollowsThePointerOnPressAndDrag)
{
    // Lives on the stack while the kit holds a pointer to it, so the previous system must be put
    // back before the test returns. The checks in between are EXPECTs, which carry on after a
    // failure; an ASSERT would return early and leave the pointer dangling.
    RayEvents events;
    ::Kite::KiteEventSystem* previous = ::Kite::SetKiteEventSystem(&events);
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<::Kite::ToolkitPanel>(root);
    auto* slider = Add<::Kite::KiteSlider>(MakeObject("Slider", root));
    slider->backgroundWidget = AddQuad(root, "Track", 0, 200, 20);
    slider->set_Value(0.5f);
    auto send = [&](const char* message, System::Object* argument) {
        slider->get_gameObject()->SendMessage(Vorpex::NewString(message), argument,
                                              NuvraEngine::SendMessageOptions::DontRequireReceiver);
    };
    // The drag message needs a delta as argument, but the expected values follow from the ray
    // alone: the same delta is sent with drags that end at 0.2 and at 1.
    NuvraEngine::Vector2 delta(3.0f, 0.0f);
    System::Object* drag = Vorpex::BoxValue(Vorpex::ClassOf<NuvraEngine::Vector2>(), &delta);
    // The value is where the ray meets z = 0, measured along the bar: (x + 100) / 200. A press at
    // 40 gives 140 / 200 = 0.7. The slanted ray covers 5 in z and so moves -10 in x, from -50 to
    // -60, giving 40 / 200 = 0.2. The last three steps must leave the 1 alone: following the
    // release or the missing pointer would give 0, and using the origin of the ray along the plane
    // would give 0.5.
    const struct
    {
        const char* m_What;
        const char* m_Message;
        System::Object* m_Argument;
        Vector3 m_Origin, m_Direction;
        bool m_Pointing;
        float m_Value;
    } steps[] = {
        {"a press at x 40", "OnPress", Boxed(true), {40, 0, -5}, {0, 0, 1}, true, 0.7f},
        {"a drag to x -60 on a slanted ray", "OnDrag", drag, {-50, 0, -5}, {-2, 0, 1}, true, 0.2f},
        {"a drag past the end", "OnDrag", drag, {300, 0, -5}, {0, 0, 1}, true, 1.0f},
        {"the release", "OnPress", Boxed(false), {-100, 0, -5}, {0, 0, 1}, true, 1.0f},
        {"a ray along the bar's plane", "OnDrag", drag, {0, 0, 0}, {1, 0, 0}, true, 1.0f},
        {"no pointer", "OnPress", Boxed(true), {-100, 0, -5}, {0, 0, 1}, false, 1.0f},
    };
    for (const auto& step : steps)
    {
        events.m_Origin = step.m_Origin;
        // The table gives directions as readable slopes, and normalizing them here keeps the slope
        // while giving the ray a unit direction.
        events.m_Direction = step.m_Direction.get_normalized();
        events.m_Pointing = step.m_Pointing;
        send(step.m_Message, step.m_Argument);
        EXPECT_NEAR(slider->get_Value(), step.m_Value, 1e-4f) << step.m_What;
    }
    slider->set_enabled(false);
    events.m_Origin = Vector3(-100, 0, -5);
    send("OnPress", Boxed(true));
    EXPECT_FLOAT_EQ(slider->get_Value(), 1.0f) << "a disabled slider";
    ::Kite::SetKiteEventSystem(previous);
}

class KiteButtonTest : public KiteControlsTest
{
protected:
    // The quad gets its colour before the button is added, and white is where the first tween
    // starts. The duration of 0.2 is chosen against the frames used below: two of 0.1 finish a
    // tween exactly, and one of 0.25 runs past its end.
    void SetUp() override
    {
        KiteControlsTest::SetUp();
        NuvraEngine::GameObject* root = MakeObject("Panel");
        Add<::Kite::ToolkitPanel>(root);
        m_Quad = AddQuad(root, "Button", 0, 80, 30);
        m_Quad->set_Color(kNormal);
        m_Button = Add<KiteButton>(m_Quad->get_gameObject());
        m_Button->hover = kHover;
        m_Button->pressed = kPressed;
        m_Button->disabledColor = kDisabled;
        m_Button->duration = 0.2f;
        EventDelegate::Add(m_Button->onClick, &SeeClick, nullptr);
    }
    void Send(const char* message, System::Object* argument = nullptr)
    {
        m_Quad->get_gameObject()->SendMessage(Vorpex::NewString(message), argument,
                                              NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }

    static constexpr Color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kHover{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Color kPressed{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1.0f};
    QuadWidget* m_Quad = nullptr;
    KiteButton* m_Button = nullptr;
};

TEST_F(KiteButtonTest, HoverAndPressDriveTheColourTween)
{
    Send("OnHover", Boxed(true));
    // The button puts the tween on the quad's object when the hover arrives. The pointer stays
    // good for the press as well, because the same component is given the new target.
    auto* tween = m_Quad->GetComponent<::Kite::KiteTweenColor>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->to, kHover);
    // Halfway through the tween, halfway between the colours.
    Frame(0.1);
    // From white to green only red and blue change, so after 0.1 of 0.2 seconds both stand at 0.5
    // while green stays at 1.
    EXPECT_EQ(m_Quad->get_Color(), Color(0.5f, 1.0f, 0.5f, 1.0f));
    Frame(0.1);
    EXPECT_EQ(m_Quad->get_Color(), kHover);
    Send("OnPress", Boxed(true));
    EXPECT_EQ(tween->to, kPressed);
    // Longer than the 0.2 second tween, so this also checks that the colour stops at its target
    // and does not run on beyond it.
    Frame(0.25);
    EXPECT_EQ(m_Quad->get_Color(), kPressed);
    // Released while still over it: back to hover.
    Send("OnPress", Boxed(false));
    Frame(0.25);
    EXPECT_EQ(m_Quad->get_Color(), kHover);
    Send("OnClick");
    // Exactly one entry: hovering, pressing and releasing ran nothing on the click list, only the
    // OnClick message did.
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"click"}));
}

TEST_F(KiteButtonTest, DisabledStateShowsAtOnceAndIgnoresClicks)
{
    // State 3 is the disabled one and true asks for it at once, so the colour is checked with no
    // frame in between.
    m_Button->SetState(3, true);
    EXPECT_EQ(m_Quad->get_Color(), kDisabled);

    auto* collider = Add<NuvraEngine::BoxCollider>(m_Quad->get_gameObject());
    // Back to the normal state first; otherwise the disabled colour checked below could be left
    // over from the SetState call above and would say nothing about set_IsEnabled.
    m_Button->SetState(0, true);
    m_Button->set_IsEnabled(false);
    EXPECT_FALSE(m_Button->get_IsEnabled());
    // With a collider on the object, disabling the button switches the collider off too.
    EXPECT_FALSE(collider->get_enabled());
    Frame(0.25);
    EXPECT_EQ(m_Quad->get_Color(), kDisabled);
    // Messages sent straight to the object still reach a disabled button, so it has to ignore them
    // itself. The frame that follows gives a wrongly started hover tween time to show.
    Send("OnHover", Boxed(true));
    Send("OnClick");
    Frame(0.25);
    EXPECT_TRUE(s_Seen.empty());
    EXPECT_EQ(m_Quad->get_Color(), kDisabled);

    m_Button->set_IsEnabled(true);
    Send("OnClick");
    EXPECT_EQ(s_Seen, (std::vector<std::string>{"click"}));
}

TEST_F(KiteControlsTest, GridPlacesVisibleChildrenInRowsOfItsCells)
{
    NuvraEngine::GameObject* gridObject = MakeObject("Grid");
    std::vector<NuvraEngine::Transform*> children;
    // Created in reverse name order, so placing the children in creation order would fail the
    // test. The Expected table refers to them by creation index: 5 is "A" and 0 is "E".
    for (const char* name : {"E", "D", "Hidden", "C", "B", "A"})
        children.push_back(MakeObject(name, gridObject)->get_transform());
    children[2]->get_gameObject()->SetActive(false);
    auto* grid = Add<::Kite::KiteGrid>(gridObject);
    grid->cellWidth = 60.0f;
    grid->cellHeight = 40.0f;
    grid->maxPerLine = 2;
    grid->sorting = static_cast<int32_t>(::Kite::KiteSorting::Alphabetic);
    // Child i of the sorted, active ones goes to x = (i % 2) * 60 and y = -(i / 2) * 40, rows
    // growing downwards. "E" is number 4 and lands at (0, -80). The inactive child takes no cell
    // and keeps its own position.
    grid->Reposition();
    struct Expected
    {
        int child;
        float x, y;
    };
    // Sorted by name: A B / C D / E.
    const Expected places[] = {{5, 0, 0}, {4, 60, 0}, {3, 0, -40}, {1, 60, -40}, {0, 0, -80}};
    for (const Expected& e : places)
        EXPECT_EQ(children[e.child]->get_localPosition(), Vector3(e.x, e.y, 0.0f)) << e.child;
    EXPECT_EQ(children[2]->get_localPosition(), Vector3(0.0f, 0.0f, 0.0f));

    // Asked to reposition: done in the next update, once.
    children[2]->get_gameObject()->SetActive(true);
    // Only raises a flag. The next frame does the layout and lowers the flag again, and "Hidden",
    // now active and number 5 in the order, gets (60, -80).
    grid->set_RepositionNow(true);
    Frame(0.1);
    EXPECT_FALSE(grid->get_RepositionNow());
    EXPECT_EQ(children[2]->get_localPosition(), Vector3(60.0f, -80.0f, 0.0f)); // "Hidden" after "E"
}

TEST_F(KiteControlsTest, TableSizesCellsByTheLargestInColumnAndRow)
{
    NuvraEngine::GameObject* root = MakeObject("Panel");
    Add<::Kite::ToolkitPanel>(root);
    NuvraEngine::GameObject* tableObject = MakeObject("Table", root);
    QuadWidget* wide = AddQuad(tableObject, "Wide", 0, 100, 20);
    QuadWidget* tall = AddQuad(tableObject, "Tall", 0, 30, 50);
    QuadWidget* hidden = AddQuad(tableObject, "Hidden", 0, 500, 500);
    // Inactive, so it must neither take a cell nor count towards a size. Otherwise its 500 by 500
    // would stretch a row and a column and push "Small" out of the first cell of row two.
    hidden->get_gameObject()->SetActive(false);
    QuadWidget* small = AddQuad(tableObject, "Small", 0, 10, 10);
    for (QuadWidget* quad : {wide, tall, small})
        quad->set_Pivot(::Kite::Pivot::Center);
    auto* table = Add<::Kite::KiteTable>(tableObject);
    table->columns = 2;
    table->Reposition();
    // Row one is 50 high (Tall), column one 100 wide (Wide); cells start at their top left.
    EXPECT_EQ(wide->get_transform()->get_localPosition(), Vector3(50.0f, -10.0f, 0.0f));
    // With centred pivots a position is the cell's top left plus half the quad's own size. "Tall"
    // starts after the 100 wide first column, so x = 100 + 15 and y = -25. "Small" starts below
    // the 50 high first row, so y = -50 - 5.
    EXPECT_EQ(tall->get_transform()->get_localPosition(), Vector3(115.0f, -25.0f, 0.0f));
    EXPECT_EQ(small->get_transform()->get_localPosition(), Vector3(5.0f, -55.0f, 0.0f));
}

TEST_F(KiteControlsTest, ScrollMovesTheContentAndStaysInsideThePanel)
{
    // A 100-high window over a list 300 high whose top lines up with the window's.
    NuvraEngine::GameObject* viewObject = MakeObject("View");
    auto* panel = Add<::Kite::ToolkitPanel>(viewObject);
    panel->clipping = static_cast<int32_t>(::Kite::PanelClipping::SoftClip);
    // Centre x and y, then width and height: the window reaches from y -50 to 50. The list hangs
    // by its top pivot from y 50 and is 300 high, so the content can travel 300 - 100 = 200.
    panel->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f);
    QuadWidget* list = AddQuad(viewObject, "List", 0, 100, 300);
    list->set_Pivot(::Kite::Pivot::Top);
    list->get_transform()->set_localPosition(Vector3(0.0f, 50.0f, 0.0f));
    auto* view = Add<::Kite::KiteScrollView>(viewObject);
    view->scrollWheelFactor = 25.0f;

    // One notch down: the content moves up 25, the window stays put.
    view->Scroll(-1.0f);
    EXPECT_EQ(viewObject->get_transform()->get_localPosition(), Vector3(0.0f, 25.0f, 0.0f));
    // The view scrolls by moving the panel's own object, so the clip centre has to move the
    // opposite way by the same amount. Object y 25 plus clip y -25 keeps the window at 0.
    EXPECT_EQ(panel->baseClipRegion, NuvraEngine::Vector4(0.0f, -25.0f, 100.0f, 100.0f));
    // Far past the end: stopped with the list's bottom on the window's.
    view->Scroll(-20.0f);
    EXPECT_EQ(viewObject->get_transform()->get_localPosition(), Vector3(0.0f, 200.0f, 0.0f));
    // And back past the start: its top on the window's top.
    view->Scroll(30.0f);
    EXPECT_EQ(viewObject->get_transform()->get_localPosition(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(panel->baseClipRegion, NuvraEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f));
}

TEST_F(KiteControlsTest, DraggedContentCarriesOnAndComesBackInside)
{
    NuvraEngine::GameObject* viewObject = MakeObject("View");
    auto* panel = Add<::Kite::ToolkitPanel>(viewObject);
    panel->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f);
    QuadWidget* list = AddQuad(viewObject, "List", 0, 100, 300);
    list->set_Pivot(::Kite::Pivot::Top);
    list->get_transform()->set_localPosition(Vector3(0.0f, 50.0f, 0.0f));
    Add<::Kite::KiteScrollView>(viewObject);
    auto y = [&] { return viewObject->get_transform()->get_localPosition().y; };
    // The message carries the movement since the last one, not a position, so drags add up.
    auto drag = [&](float dx, float dy) {
        NuvraEngine::Vector2 delta(dx, dy);
        viewObject->SendMessage(Vorpex::NewString("OnDrag"), Vorpex::BoxValue(Vorpex::ClassOf<NuvraEngine::Vector2>(), &delta));
    };

    // A vertical view moves only up and down, and only while pressed.
    drag(0.0f, 20.0f);
    EXPECT_EQ(y(), 0.0f);
    viewObject->SendMessage(Vorpex::NewString("OnPress"), Boxed(true));
    drag(5.0f, 20.0f);
    EXPECT_EQ(viewObject->get_transform()->get_localPosition(), Vector3(0.0f, 20.0f, 0.0f));
    // Released: it carries on a little and comes to rest.
    viewObject->SendMessage(Vorpex::NewString("OnPress"), Boxed(false));
    for (int i = 0; i < 20; ++i)
        Frame(0.1);
    // Twenty frames are two seconds. Of the distance above 25, 20 was the drag itself and the rest
    // is momentum after the release. The extra frame below must change nothing at all, so the
    // momentum has to end and not merely become very small.
    const float rest = y();
    EXPECT_GT(rest, 25.0f);
    EXPECT_LT(rest, 40.0f);
    Frame(0.1);
    EXPECT_EQ(y(), rest);

    // Dragged past the start: released, it is pulled back inside.
    viewObject->SendMessage(Vorpex::NewString("OnPress"), Boxed(true));
    // Far more than the content has moved so far, so it ends beyond its start. The return is
    // checked for exactly 0, so the pull has to finish on the limit and not just come near it.
    drag(0.0f, -200.0f);
    viewObject->SendMessage(Vorpex::NewString("OnPress"), Boxed(false));
    for (int i = 0; i < 20; ++i)
        Frame(0.1);
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(KiteControlsTest, ScrollBarsFollowTheContentAndFadeWhenNotNeeded)
{
    NuvraEngine::GameObject* viewObject = MakeObject("View");
    auto* panel = Add<::Kite::ToolkitPanel>(viewObject);
    panel->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f);
    QuadWidget* list = AddQuad(viewObject, "List", 0, 100, 400);
    list->set_Pivot(::Kite::Pivot::Top);
    list->get_transform()->set_localPosition(Vector3(0.0f, 50.0f, 0.0f));
    // The bars hang from an object of their own. Scrolling moves the view's object, and bars below
    // it would travel along with the content.
    NuvraEngine::GameObject* barRoot = MakeObject("Bars");
    Add<::Kite::ToolkitPanel>(barRoot);
    auto* bar = Add<::Kite::KiteScrollBar>(MakeObject("Vertical", barRoot));
    bar->fillDirection = static_cast<int32_t>(::Kite::ProgressFillDirection::TopToBottom);
    bar->backgroundWidget = AddQuad(barRoot, "Track", 0, 10, 100);
    bar->foregroundWidget = AddQuad(barRoot, "Thumb", 1, 10, 100);
    auto* horizontal = Add<::Kite::KiteScrollBar>(MakeObject("Horizontal", barRoot));
    horizontal->foregroundWidget = AddQuad(barRoot, "Handle", 2, 100, 10);
    auto* view = Add<::Kite::KiteScrollView>(viewObject);
    view->verticalScrollBar = bar;
    view->horizontalScrollBar = horizontal;

    view->Scroll(-3.0f); // 75 of the 300 it can travel
    // The size is the visible share, 100 / 400, and the value is the share of the way travelled,
    // 75 / 300; both happen to be 0.25 here. The thumb takes that share of the 100 high track,
    // hence 25.
    EXPECT_FLOAT_EQ(bar->get_BarSize(), 0.25f);
    EXPECT_FLOAT_EQ(bar->get_Value(), 0.25f);
    EXPECT_EQ(bar->foregroundWidget->get_Height(), 25);
    // Only the horizontal bar is not needed: it fades out over frames.
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(bar->get_Alpha(), 1.0f);
    // The list is as wide as the window, 100 each, so there is nothing to scroll sideways.
    EXPECT_FLOAT_EQ(horizontal->get_Alpha(), 0.0f);
    // The player moves the bar to its end: the content follows to its end.
    bar->set_Value(1.0f);
    EXPECT_EQ(viewObject->get_transform()->get_localPosition(), Vector3(0.0f, 300.0f, 0.0f));
    // View and bar drive each other: the bar moves the content, and the view updates its bars from
    // the content. The value has to survive that round trip unchanged.
    EXPECT_FLOAT_EQ(bar->get_Value(), 1.0f);
}
} // namespace
} // namespace Nuvra::KiteTests
