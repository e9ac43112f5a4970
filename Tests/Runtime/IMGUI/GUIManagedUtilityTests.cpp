// GUIUtility and GUIClip as scripts call them: the pass protocol's end and
// exception recovery, the GUI matrix helpers, control IDs in a used event,
// the clip stack's refusals, the display-mask look-up and the pass check.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::Event;
using NuvraEngine::EventType;
using NuvraEngine::FocusType;
using NuvraEngine::GUIClip;
using NuvraEngine::GUIContent;
using NuvraEngine::GUIUtility;
using NuvraEngine::Vector2;
using ScriptingTests::CatchManaged;

using ManagedUtilityTest = GUIPassTest;

// Compares whole strings, so a message that only contains the text does not count; its place among
// the entries does not matter.
bool HasMessage(const LogCapture& log, const std::string& message)
{
    const std::vector<LogCapture::Entry> entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogCapture::Entry& entry) { return entry.m_Message == message; });
}

// Each call adds one level of nesting: Wrapped(Wrapped(abort)) leaves the abort two inner
// exceptions down.
System::Exception* Wrapped(System::Exception* inner)
{
    System::Exception* outer = Vorpex::New<System::InvalidOperationException>();
    outer->m_InnerException = inner;
    return outer;
}

// The abort itself and an exception directly around it give true. Two levels of wrapping, an
// unrelated exception and null all give false.
TEST_F(ManagedUtilityTest, OnlyAnAbortAtMostOneLevelDeepEndsThePassQuietly)
{
    System::Exception* abort = Vorpex::New<NuvraEngine::GUIAbortException>();
    EXPECT_TRUE(GUIUtility::EndGUIFromException(abort));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(Wrapped(abort)));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(Wrapped(Wrapped(abort))));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(Vorpex::New<System::InvalidOperationException>()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
}

TEST_F(ManagedUtilityTest, EndGUIRunsTheLayoutPassOnlyForItsLayoutTypesAndAlwaysClearsTheTemporaries)
{
    Event::Internal_MakeMasterEventCurrent(0);
    Event::get_current()->set_type(EventType::Layout);
    // Types 3 and 0 run no layout pass, 1 runs the plain one and 2 the view one. Every row still
    // ends with "select", so that call does not depend on the type.
    const struct
    {
        int32_t m_LayoutType;
        Calls m_Expected;
    } cases[] = {
        {3, {"select"}}, {0, {"select"}}, {1, {"layout", "select"}}, {2, {"layout view", "select"}}};
    for (const auto& c : cases)
    {
        // Without this, a row would also see the calls recorded by the row before it.
        ManagedCalls().clear();
        // Fills the temporary first, so that the null check after EndGUI shows a clearing and not
        // a text that was never set.
        GUIContent::Temporary(Vorpex::NewString("kept by a control"));
        GUIUtility::EndGUI(c.m_LayoutType);
        EXPECT_EQ(ManagedCalls(), c.m_Expected) << c.m_LayoutType;
        EXPECT_EQ(GUIContent::s_TempText->m_Text, nullptr) << c.m_LayoutType;
    }
    // Outside the layout event no layout type runs a pass.
    Event::get_current()->set_type(EventType::Repaint);
    ManagedCalls().clear();
    // Type 1 gave "layout" before "select" in the layout event; in a repaint only "select" is
    // left.
    GUIUtility::EndGUI(1);
    EXPECT_EQ(ManagedCalls(), Calls{"select"});
}

// The matrix is read back through GUIClip::Unclip, which maps a point by whatever rotation or
// scale is in force at that moment.
TEST_F(ManagedUtilityTest, RotationAndScaleTurnTheGUIAroundTheirPivots)
{
    AddProbe(1, false);
    std::vector<Vector2> mapped;
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        // The pivot must stay at (100, 100). The point 100 to its right turns by 90 degrees to
        // (100, 200).
        GUIUtility::RotateGUIAroundPoint(90.0f, Vector2(100.0f, 100.0f));
        mapped.push_back(GUIClip::Unclip(Vector2(100.0f, 100.0f)));
        mapped.push_back(GUIClip::Unclip(Vector2(200.0f, 100.0f)));
        // Back to identity, or the scale below would be combined with the rotation.
        GUIClip::SetMatrix(NuvraEngine::Matrix4x4::get_identity());
        GUIUtility::ScaleGUIAroundPoint(Vector2(2.0f, 2.0f), Vector2(100.0f, 100.0f));
        // The x distance of 50 from the pivot doubles, giving 100 + 2 * 50 = 200; y lies on the
        // pivot and stays 100.
        mapped.push_back(GUIClip::Unclip(Vector2(150.0f, 100.0f)));
        GUIClip::SetMatrix(NuvraEngine::Matrix4x4::get_identity());
    });
    GUIManager::RepaintDisplay(0);
    // Proves the repaint branch ran exactly once, and keeps the loop within the three rows of
    // expected.
    ASSERT_EQ(mapped.size(), 3u);
    const float expected[][2] = {{100.0f, 100.0f}, {100.0f, 200.0f}, {200.0f, 100.0f}};
    for (size_t i = 0; i < mapped.size(); ++i)
    {
        EXPECT_NEAR(mapped[i].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(mapped[i].y, expected[i][1], 1e-3f) << i;
    }
}

TEST_F(ManagedUtilityTest, TheClipStackRefusesMisuseWithItsMessages)
{
    AddProbe(1, false);
    int32_t usedID = 0;
    // Starts as true, the failing value, so the test cannot pass if the action never runs.
    bool raisedInside = true;
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        raisedInside = CatchManaged([] { GUIUtility::EnsureInsideGUIPass(); }).m_WasRaised;
        GUIClip::Pop(); // only the bottom entry is there
        NuvraEngine::Matrix4x4 flat = NuvraEngine::Matrix4x4::get_identity();
        // A zero on the diagonal of an identity matrix makes the determinant 0, so it has no
        // inverse and SetMatrix refuses it with a message.
        flat.m22 = 0.0f;
        GUIClip::SetMatrix(flat);
        // The event has to be used before the ID is requested: in a used event GetControlID
        // answers -1, not a real ID.
        state.UseEvent();
        usedID = GUIUtility::GetControlID(7, FocusType::Passive);
        // Makes the event a repaint again, so what follows does not run under a used event.
        state.m_Event->SetType(kGUIEventRepaint);
        // Left on the stack on purpose, to bring out the message about unbalanced clips expected
        // at the end.
        GUIClip::Push(NuvraEngine::Rect(0.0f, 0.0f, 5.0f, 5.0f), Vector2(), Vector2(), false); // never popped
    });
    // Before any pass the stack is empty, and the pass check raises.
    LogCapture log;
    GUIClip::Push(NuvraEngine::Rect(0.0f, 0.0f, 5.0f, 5.0f), Vector2(), Vector2(), false);
    EXPECT_TRUE(HasMessage(log, "GUIClip pushing empty stack not allowed."));
    const ScriptingTests::RaisedException raised = CatchManaged([] { GUIUtility::EnsureInsideGUIPass(); });
    EXPECT_EQ(raised.m_ClassName, "ArgumentException");

    // Drops the empty-stack message, so the checks below see only what the repaint logged.
    log.Clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_FALSE(raisedInside);
    EXPECT_EQ(usedID, -1);
    EXPECT_TRUE(HasMessage(log, "Invalid GUIClip stack popping"));
    // Must match the logged text letter for letter, because HasMessage tests for equality.
    EXPECT_TRUE(HasMessage(log, "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. "
                                "Did you scale by 0 on Z-axis?"));
    EXPECT_TRUE(HasMessage(
        log, "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"));

}

// The answer is -1 for the probe's OnGUI, for an unknown method name and for a null class alike,
// so callers cannot tell these apart.
TEST_F(ManagedUtilityTest, AClassWithoutTheAttributeHasNoDisplayMask)
{
    System::Type* probe = Vorpex::TypeOf<GUIProbe>();
    EXPECT_EQ(NuvraEngine::GUITargetAttribute::GetGUITargetAttrValue(probe, Vorpex::NewString("OnGUI")), -1);
    EXPECT_EQ(NuvraEngine::GUITargetAttribute::GetGUITargetAttrValue(probe, Vorpex::NewString("NoSuchMethod")), -1);
    EXPECT_EQ(NuvraEngine::GUITargetAttribute::GetGUITargetAttrValue(nullptr, Vorpex::NewString("OnGUI")), -1);
}

TEST_F(ManagedUtilityTest, TheStateObjectCacheKeepsOneObjectPerControlAndClass)
{
    System::Type* contentType = Vorpex::TypeOf<GUIContent>();
    System::Object* first = GUIUtility::GetStateObject(contentType, 41);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GUIUtility::GetStateObject(contentType, 41), first);
    EXPECT_NE(GUIUtility::GetStateObject(contentType, 42), first);
    // Asked with another class, the control's object is replaced.
    System::Object* other = GUIUtility::GetStateObject(Vorpex::TypeOf<NuvraEngine::ObjectStack>(), 41);
    EXPECT_NE(other, first);
    // Control 41 holds one object at a time: asking for the first class again does not bring the
    // first object back.
    EXPECT_NE(GUIUtility::GetStateObject(contentType, 41), first);
}
TEST_F(ManagedUtilityTest, TheObjectStackIsLastInFirstOutAndRefusesAnEmptyPop)
{
    NuvraEngine::ObjectStack* stack = Vorpex::New<NuvraEngine::ObjectStack>();
    // An empty stack raises an exception; it does not return null.
    EXPECT_EQ(CatchManaged([&] { stack->Pop(); }).m_ClassName, "InvalidOperationException");
    System::Object* a = Vorpex::New<GUIContent>();
    System::Object* b = Vorpex::New<GUIContent>();
    stack->Push(a);
    stack->Push(b);
    EXPECT_EQ(stack->Peek(), b);
    // Gives b again, which shows that Peek left it on the stack.
    EXPECT_EQ(stack->Pop(), b);
    EXPECT_EQ(stack->Pop(), a);
    EXPECT_EQ(stack->get_Count(), 0);
}
} // namespace
} // namespace Nuvra::IMGUITests
