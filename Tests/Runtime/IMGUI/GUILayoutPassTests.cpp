// Automatic layout inside real OnGUI passes driven by queued events and
// repaints: the layout event records, the later events hand back; groups,
// spaces, areas, scroll areas and layouted windows; the stored layouts; and
// a pass that ends by an error leaving the next one clean.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUILayoutScrollContainer.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::EventType;
using NuvraEngine::GUI;
using NuvraEngine::GUILayout;
using NuvraEngine::GUILayoutContainer;
using NuvraEngine::GUILayoutItem;
using NuvraEngine::GUILayoutScrollContainer;
using NuvraEngine::GUILayoutUtility;
using NuvraEngine::Rect;
using ManagedContent = NuvraEngine::GUIContent;
using ManagedEvent = NuvraEngine::Event;
using ManagedStyle = NuvraEngine::GUIStyle;
using ScriptingTests::CatchManaged;

System::String* Text(const char* text) { return Vorpex::NewString(text); }
EventType Type() { return ManagedEvent::get_current()->get_type(); }
GUILayoutContainer* Open() { return GUILayoutUtility::get_current()->topLevel; }

class GUILayoutPassTest : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        NuvraEngine::InstallGUILayout();
        // The outermost group is held to the screen the player's bindings answer.
        RegisterScreenBindings();
        AddProbe(1, true);
    }
    void TearDown() override
    {
        WindowActions().clear();
        GUIPassTest::TearDown();
    }

    void OnGUI(std::function<void(GUIState&)> body)
    {
        SetProbeAction(1, [body](GUIState& state, GUIProbe&) { body(state); });
    }
    static void Send(int32_t type)
    {
        Queue(type, 0, Vector2f(5.0f, 5.0f));
        GUIManager::ProcessInputEvents();
        GetGUIEventManager()->Clear();
    }
    static void Repaint() { GUIManager::RepaintDisplay(0); }

};

TEST_F(GUILayoutPassTest, ALaterEventAskingForOtherControlsThanWereRecordedRaises)
{
    // What the layout event records, then what the repaint asks for.
    const struct
    {
        const char* m_Name;
        std::function<void()> m_Recorded;
        std::function<void()> m_Asked;
        const char* m_Raised;
        const char* m_MessagePart; // null: no message checked
    } cases[] = {
        {"a second control",
         [] { GUILayout::Button(Text("one"), nullptr); },
         [] {
             GUILayout::Button(Text("one"), nullptr);
             GUILayoutUtility::ReserveRect(10.0f, 10.0f, ManagedStyle::get_none(), nullptr);
         },
         "ArgumentException", "1 was asked for in a group of only 1 entries during event 7"},
        {"a group where a control was",
         [] { GUILayout::Button(Text("one"), nullptr); },
         [] {
             GUILayout::BeginVertical(nullptr);
             GUILayout::EndVertical();
         },
         "ArgumentException", "event 7"},
        {"a scroll area where a plain group was",
         [] {
             GUILayout::BeginVertical(nullptr);
             GUILayout::EndVertical();
         },
         [] {
             GUILayout::BeginScrollArea(NuvraEngine::Vector2(0.0f, 0.0f), nullptr);
             GUILayout::EndScrollArea();
         },
         "InvalidCastException", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ConsoleCapture console;
        ScriptingTests::RaisedException raised;
        OnGUI([&](GUIState&) {
            if (Type() == EventType::Layout)
                c.m_Recorded();
            else if (Type() == EventType::Repaint)
                raised = CatchManaged(c.m_Asked);
        });
        Repaint();
        EXPECT_EQ(raised.m_ClassName, c.m_Raised);
        if (c.m_MessagePart != nullptr)
        {
            EXPECT_NE(raised.m_Message.find(c.m_MessagePart), std::string::npos) << raised.m_Message;
        }
    }
    EXPECT_EQ(CatchManaged([] { GUILayoutUtility::CreateContainer(System::TypeObjectOf(ManagedContent::VorpexClass())); })
                  .m_ClassName,
              "ArgumentException");
    GUILayoutContainer* made =
        GUILayoutUtility::CreateContainer(System::TypeObjectOf(GUILayoutScrollContainer::VorpexClass()));
    EXPECT_EQ(made->GetScriptingClass(), GUILayoutScrollContainer::VorpexClass());
}

TEST_F(GUILayoutPassTest, AUsedEventOpensNewGroupsButRecordsNoControlsAndAreasStayOpen)
{
    int32_t countBefore = -1;
    int32_t countAfter = -1;
    int32_t inner = -1;
    Rect reserved;
    int32_t openBeforeEndArea = -1;
    int32_t openAfterEndArea = -1;
    OnGUI([&](GUIState&) {
        if (Type() != EventType::KeyDown)
            return;
        ManagedEvent::get_current()->Use();
        countBefore = Open()->GetCount();
        GUILayoutUtility::BeginContainer(ManagedStyle::get_none(), nullptr, GUILayoutContainer::VorpexClass());
        reserved = GUILayoutUtility::DoReserveRect(ManagedContent::get_none(), ManagedStyle::get_none(), nullptr);
        inner = Open()->GetCount();
        GUILayoutUtility::EndContainer();
        countAfter = Open()->GetCount();
        GUILayout::BeginArea(Rect(0.0f, 0.0f, 50.0f, 50.0f));
        openBeforeEndArea = GUILayoutUtility::get_current()->openContainers->get_Count();
        GUILayout::EndArea();
        openAfterEndArea = GUILayoutUtility::get_current()->openContainers->get_Count();
    });
    Send(kGUIEventKeyDown);
    EXPECT_EQ(countAfter, countBefore + 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(reserved, Rect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(openAfterEndArea, openBeforeEndArea);
}

TEST_F(GUILayoutPassTest, TheOutermostGroupTakesTheScreenInPointsUpToWhatItsContentWants)
{
    const bool made = GetScreenManagerPtr() == nullptr;
    if (made)
        CreateScreenManager();
    MobileScreenState& screen = GetMobileScreenState();
    const MobileScreenState kept = screen;
    screen.m_Width = 640;
    screen.m_Height = 960;
    float toScreen = 0.0f;
    float placed = 0.0f;
    OnGUI([&](GUIState& state) {
        state.m_PixelsPerPoint = 2.0f;
        GUILayoutUtility::ReserveRect(200.0f, 20.0f, ManagedStyle::get_none(), nullptr);
        if (Type() == EventType::Layout)
        {
            GUILayoutUtility::PerformLayoutToScreen();
            toScreen = Open()->rect.get_width();
        }
        else
        {
            placed = Open()->rect.get_width();
        }
    });
    Repaint();
    screen = kept;
    if (made)
        ReleaseScreenManager();
    EXPECT_EQ(toScreen, 320.0f);
    EXPECT_EQ(placed, 200.0f);
}

TEST_F(GUILayoutPassTest, SpacesFollowTheOpenGroupAndAFlexibleSpacePushesToTheFarEdge)
{
    const bool verticals[] = {false, true};
    for (const bool vertical : verticals)
    {
        GUILayoutItem* space = nullptr;
        OnGUI([&](GUIState&) {
            vertical ? GUILayout::BeginVertical(nullptr) : GUILayout::BeginHorizontal(nullptr);
            GUILayout::Space(10.0f);
            if (Type() == EventType::Layout)
                space = Open()->GetItem(0);
            vertical ? GUILayout::EndVertical() : GUILayout::EndHorizontal();
        });
        Repaint();
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->get_style(), GUILayoutUtility::get_spacerStyle());
        EXPECT_EQ(space->minWidth, vertical ? 0.0f : 10.0f);
        EXPECT_EQ(space->maxWidth, vertical ? 0.0f : 10.0f);
        EXPECT_EQ(space->minHeight, vertical ? 10.0f : 0.0f);
        EXPECT_EQ(space->maxHeight, vertical ? 10.0f : 0.0f);
    }

    Rect right;
    OnGUI([&](GUIState&) {
        GUILayout::BeginHorizontal(GUILayout::Options({GUILayout::Width(300.0f)}));
        GUILayout::Button(Text("a"), GUILayout::Options({GUILayout::Width(50.0f)}));
        GUILayout::FlexibleSpace();
        const Rect reserved = GUILayoutUtility::ReserveRect(50.0f, 20.0f, ManagedStyle::get_none(), nullptr);
        if (Type() == EventType::Repaint)
            right = reserved;
        GUILayout::EndHorizontal();
    });
    Repaint();
    EXPECT_EQ(right.get_x(), 250.0f);
    EXPECT_EQ(right.get_width(), 50.0f);
}

TEST_F(GUILayoutPassTest, AColumnWithContentButNoStyleDrawsNoBoxARowDoes)
{
    // A box takes a control ID: the next ID after opening the group tells,
    // against a pass that opens no group.
    ManagedContent* content = ManagedContent::New(Text("group"));
    int32_t next[3] = {0, 0, 0};
    for (int32_t variant = 0; variant < 3; ++variant)
    {
        OnGUI([&](GUIState&) {
            if (variant == 1)
                GUILayout::BeginVertical(content, ManagedStyle::get_none(), nullptr);
            else if (variant == 2)
                GUILayout::BeginHorizontal(content, ManagedStyle::get_none(), nullptr);
            if (Type() == EventType::Repaint)
                next[variant] = NuvraEngine::GUIUtility::GetControlID(0, NuvraEngine::FocusType::Passive);
            if (variant == 1)
                GUILayout::EndVertical();
            else if (variant == 2)
                GUILayout::EndHorizontal();
        });
        Repaint();
    }
    EXPECT_EQ(next[1], next[0]) << "column";
    EXPECT_GT(next[2], next[0]) << "row";
}

TEST_F(GUILayoutPassTest, AnAreaLaysOutToItsRectangleAndAScrollAreaReportsItsContent)
{
    GUILayoutContainer* area = nullptr;
    Rect child;
    Rect layoutClient(-1.0f, -1.0f, -1.0f, -1.0f);
    Rect repaintClient;
    ManagedStyle* bar = Vorpex::New<ManagedStyle>();
    bar->set_fixedWidth(10.0f);
    bar->set_fixedHeight(10.0f);
    OnGUI([&](GUIState&) {
        GUILayout::BeginArea(Rect(100.0f, 50.0f, 200.0f, 300.0f));
        area = Open();
        const Rect reserved = GUILayoutUtility::ReserveRect(40.0f, 20.0f, ManagedStyle::get_none(), nullptr);
        auto* scroll = static_cast<GUILayoutScrollContainer*>(nullptr);
        GUILayout::BeginScrollArea(NuvraEngine::Vector2(0.0f, 0.0f), false, false, bar, bar,
                                   ManagedStyle::get_none(), nullptr);
        scroll = static_cast<GUILayoutScrollContainer*>(Open());
        GUILayoutUtility::ReserveRect(500.0f, 20.0f, ManagedStyle::get_none(), nullptr);
        const Rect client(0.0f, 0.0f, scroll->clientWidth, scroll->clientHeight);
        GUILayout::EndScrollArea();
        GUILayout::EndArea();
        if (Type() == EventType::Layout)
        {
            layoutClient = client;
            EXPECT_EQ(area->minWidth, 200.0f);
            EXPECT_EQ(area->maxHeight, 300.0f);
        }
        else if (Type() == EventType::Repaint)
        {
            child = reserved;
            repaintClient = client;
        }
    });
    Repaint();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->rect, Rect(100.0f, 50.0f, 200.0f, 300.0f));
    EXPECT_EQ(child.get_x(), 0.0f);
    EXPECT_EQ(child.get_y(), 0.0f);
    EXPECT_EQ(layoutClient, Rect(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(repaintClient.get_width(), 500.0f);
}

TEST_F(GUILayoutPassTest, ALayoutedWindowIsWidenedToItsContentAndTheNextDeclarationReturnsIt)
{
    SetGUIWindows(&GetGUIWindowManager());
    RegisterWindowClasses();
    auto* function = static_cast<GUI::WindowFunction*>(NewWindowFunction());
    WindowActions()[5] = [](GUIState&, int32_t) {
        GUILayoutUtility::ReserveRect(350.0f, 20.0f, ManagedStyle::get_none(), nullptr);
    };
    Rect declared;
    OnGUI([&](GUIState&) {
        declared = GUILayout::Window(5, Rect(10.0f, 20.0f, 300.0f, 400.0f), function, Text("wide"), nullptr);
    });
    Repaint();
    Repaint();
    EXPECT_EQ(declared, Rect(10.0f, 20.0f, 350.0f, 400.0f));
    SetGUIWindows(&m_Windows);
}

TEST_F(GUILayoutPassTest, APassEndedByAnErrorLeavesNoGroupOpenForTheNext)
{
    ConsoleCapture console;
    bool raise = true;
    Rect placed;
    int32_t openAtStart = -1;
    OnGUI([&](GUIState&) {
        openAtStart = GUILayoutUtility::get_current()->openContainers->get_Count();
        GUILayout::BeginVertical(nullptr);
        GUILayout::BeginHorizontal(nullptr);
        if (raise)
            Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "broken pass");
        const Rect reserved = GUILayoutUtility::ReserveRect(40.0f, 20.0f, ManagedStyle::get_none(), nullptr);
        if (Type() == EventType::Repaint)
            placed = reserved;
        GUILayout::EndHorizontal();
        GUILayout::EndVertical();
    });
    Send(kGUIEventKeyDown);
    EXPECT_EQ(GUILayoutUtility::get_current()->openContainers->get_Count(), 1);
    EXPECT_NE(console.Text().find("broken pass"), std::string::npos);
    raise = false;
    console.Clear();
    Send(kGUIEventKeyDown);
    EXPECT_EQ(openAtStart, 1);
    Repaint();
    EXPECT_EQ(openAtStart, 1);
    EXPECT_EQ(placed, Rect(0.0f, 0.0f, 40.0f, 20.0f));
    EXPECT_EQ(console.Text(), "");
}

TEST_F(GUILayoutPassTest, StoredLayoutsStateObjectsAndTheSpacerStyleAreKept)
{
    GUILayoutUtility::GUILayoutState* first = GUILayoutUtility::SelectLayoutState(4242, false);
    EXPECT_EQ(GUILayoutUtility::SelectLayoutState(4242, false), first);
    EXPECT_NE(GUILayoutUtility::SelectLayoutState(4242, true), first);
    EXPECT_EQ(first->openContainers->get_Count(), 1);

    System::Type* contentType = System::TypeObjectOf(ManagedContent::VorpexClass());
    System::Type* styleType = System::TypeObjectOf(ManagedStyle::VorpexClass());
    System::Object* a = NuvraEngine::GetGUIStateObject(contentType, 9001);
    System::Object* b = NuvraEngine::GetGUIStateObject(styleType, 9001);
    System::Object* c = NuvraEngine::GetGUIStateObject(contentType, 9001);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_EQ(NuvraEngine::GetGUIStateObject(contentType, 9001), c);

    ManagedStyle* spacer = GUILayoutUtility::get_spacerStyle();
    spacer->set_stretchWidth(true);
    EXPECT_EQ(GUILayoutUtility::get_spacerStyle(), spacer);
    EXPECT_FALSE(spacer->get_stretchWidth());
}
} // namespace
} // namespace Nuvra::IMGUITests
