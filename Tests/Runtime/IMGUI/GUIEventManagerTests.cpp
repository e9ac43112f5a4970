#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
InputEvent MakeEvent(int32_t type, int32_t displayIndex, const char* commandName = nullptr)
{
    InputEvent event(displayIndex);
    event.SetType(type);
    event.SetCommandName(commandName);
    return event;
}

TEST(InputEvent, ConstructedRecordIsUnfilledForItsDisplay)
{
    const InputEvent event(3);
    EXPECT_EQ(event.m_Type, 11);
    EXPECT_EQ(event.m_DisplayIndex, 3);
    EXPECT_EQ(event.m_MousePosition.x, 0.0f);
    EXPECT_EQ(event.m_MouseDelta.y, 0.0f);
    EXPECT_EQ(event.m_Button, 0);
    EXPECT_EQ(event.m_Modifiers, 0u);
    EXPECT_EQ(event.m_Pressure, 0.0f);
    EXPECT_EQ(event.m_ClickCount, 0);
    EXPECT_EQ(event.m_Character, 0);
    EXPECT_EQ(event.m_KeyCode, 0);
    EXPECT_FALSE(event.HasCommandName());
    EXPECT_STREQ(event.GetCommandName(), "");
}

TEST(InputEvent, TypeIsStoredSignExtendedAndReadFromTheLowBits)
{
    InputEvent event(0);
    event.SetType(-1);
    EXPECT_EQ(event.m_Type, -1);
    event.m_Type = 0x100000000ll | 12;
    EXPECT_EQ(event.GetType(), 12);
}

TEST(InputEvent, CopyOwnsItsCommandName)
{
    auto source = std::make_unique<InputEvent>(MakeEvent(InputEvent::kTypeMouseDown, 1, "Copy"));
    source->m_MousePosition = Vector2f(10.0f, 20.0f);
    source->m_KeyCode = 42;
    const InputEvent copy(*source);

    // The texts are separate arrays: reassigning and then destroying the
    // source leaves the copy's text intact.
    *source = MakeEvent(InputEvent::kTypeMouseUp, 1, "Paste");
    source.reset();
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.m_MousePosition.y, 20.0f);
    EXPECT_EQ(copy.m_KeyCode, 42);
    EXPECT_EQ(copy.m_DisplayIndex, 1);
}

TEST(InputEvent, AssigningAnEventWithoutNameRemovesTheTargetsName)
{
    InputEvent target = MakeEvent(InputEvent::kTypeMouseDown, 0, "SelectAll");
    target = MakeEvent(InputEvent::kTypeMouseDrag, 2);
    EXPECT_FALSE(target.HasCommandName());
    EXPECT_EQ(target.m_Type, InputEvent::kTypeMouseDrag);
    EXPECT_EQ(target.m_DisplayIndex, 2);
}

// Regression: assignment freed the target's text before duplicating the
// source's, so self-assignment read freed memory.
TEST(InputEvent, SelfAssignmentKeepsTheCommandName)
{
    InputEvent event = MakeEvent(InputEvent::kTypeMouseDown, 0, "Delete");
    InputEvent& alias = event;
    event = alias;
    EXPECT_STREQ(event.GetCommandName(), "Delete");
}

class GUIEventQueue : public ::testing::Test
{
protected:
    GUIEventManager m_Queue;
};

TEST_F(GUIEventQueue, DropsUnfilledAndType16EventsAndKeepsOthers)
{
    struct Case
    {
        int64_t m_Type;
        bool m_Queued;
    };
    const Case cases[] = {
        {11, false}, {16, false}, {12, true}, {0, true}, {2, true},
        // All 64 bits are compared: a type whose low word is 11 is queued.
        {0x10000000Bll, true},
    };
    for (const Case& c : cases)
    {
        InputEvent event(0);
        event.m_Type = c.m_Type;
        const int32_t before = m_Queue.GetCount();
        m_Queue.QueueEvent(event);
        EXPECT_EQ(m_Queue.GetCount(), before + (c.m_Queued ? 1 : 0)) << "type " << c.m_Type;
    }
}

TEST_F(GUIEventQueue, QueuedCopyKeepsItsTextWhenTheSourceChanges)
{
    InputEvent event = MakeEvent(InputEvent::kTypeMouseDown, 0, "Copy");
    m_Queue.QueueEvent(event);
    event.SetCommandName("Cut");
    event = MakeEvent(InputEvent::kTypeMouseUp, 0);
    ASSERT_NE(m_Queue.GetEvent(0), nullptr);
    EXPECT_STREQ(m_Queue.GetEvent(0)->GetCommandName(), "Copy");
    m_Queue.Clear();
    EXPECT_EQ(m_Queue.GetCount(), 0);
}

TEST_F(GUIEventQueue, FindLastEventForDisplay)
{
    EXPECT_EQ(m_Queue.FindLastEventForDisplay(0), nullptr);

    m_Queue.QueueEvent(MakeEvent(InputEvent::kTypeMouseDown, 0, "first"));
    m_Queue.QueueEvent(MakeEvent(InputEvent::kTypeMouseDown, 1, "other display"));
    m_Queue.QueueEvent(MakeEvent(InputEvent::kTypeMouseUp, 0, "second"));

    const InputEvent* last = m_Queue.FindLastEventForDisplay(0);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->GetCommandName(), "second");
    EXPECT_EQ(m_Queue.FindLastEventForDisplay(5), nullptr);
}

TEST_F(GUIEventQueue, RemovingTheFrontMovesTheRestUp)
{
    for (const char* name : {"a", "b", "c"})
        m_Queue.QueueEvent(MakeEvent(InputEvent::kTypeMouseDown, 0, name));
    m_Queue.RemoveEvent(0);
    ASSERT_EQ(m_Queue.GetCount(), 2);
    EXPECT_STREQ(m_Queue.GetEvent(0)->GetCommandName(), "b");
    EXPECT_STREQ(m_Queue.GetEvent(1)->GetCommandName(), "c");
}

TEST_F(GUIEventQueue, PositionsOutsideTheQueueAreLoggedAndIgnored)
{
    LogCapture log;
    m_Queue.QueueEvent(MakeEvent(InputEvent::kTypeMouseDown, 0));
    EXPECT_EQ(m_Queue.GetEvent(1), nullptr);
    EXPECT_EQ(m_Queue.GetEvent(-1), nullptr);
    m_Queue.RemoveEvent(7);
    EXPECT_EQ(m_Queue.GetCount(), 1);
    ASSERT_EQ(log.Entries().size(), 3u);
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_EQ(entry.m_LogType, kLogTypeError);
}

// The GUI's per-frame pass as the GUI module drives it: copy each event
// out, skip pointer moves, let the GUI use some, then remove the used ones
// from the highest position down so the lower positions stay valid.
TEST_F(GUIEventQueue, GUIPassRemovesUsedEventsFromTheBack)
{
    const char* names[] = {"down", "move", "drag", "up", "key"};
    const int32_t types[] = {0, 2, 3, 1, 4};
    for (int i = 0; i < 5; ++i)
        m_Queue.QueueEvent(MakeEvent(types[i], 0, names[i]));

    int offered = 0;
    std::vector<int32_t> used;
    for (int32_t position = 0; position < m_Queue.GetCount(); ++position)
    {
        InputEvent copy(*m_Queue.GetEvent(position));
        if (copy.GetType() == InputEvent::kTypeMouseMove)
            continue;
        ++offered;
        // This GUI uses presses and releases.
        if (copy.GetType() == InputEvent::kTypeMouseDown || copy.GetType() == InputEvent::kTypeMouseUp)
            copy.SetType(InputEvent::kTypeUsed);
        if (copy.GetType() == InputEvent::kTypeUsed)
            used.push_back(position);
    }
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        m_Queue.RemoveEvent(*it);

    EXPECT_EQ(offered, 4);
    ASSERT_EQ(m_Queue.GetCount(), 3);
    EXPECT_STREQ(m_Queue.GetEvent(0)->GetCommandName(), "move");
    EXPECT_STREQ(m_Queue.GetEvent(1)->GetCommandName(), "drag");
    EXPECT_STREQ(m_Queue.GetEvent(2)->GetCommandName(), "key");
}

// The runtime (started by the test main) made the one queue.
TEST(GUIEventManagerGlobal, ExistsWhileTheRuntimeRuns)
{
    GUIEventManager* queue = GetGUIEventManager();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue, GetGUIEventManager());
    queue->QueueEvent(MakeEvent(InputEvent::kTypeMouseDown, 0, "x"));
    EXPECT_EQ(GetGUIEventManager()->GetCount(), 1);
    queue->Clear();
}
} // namespace
} // namespace Nuvra
