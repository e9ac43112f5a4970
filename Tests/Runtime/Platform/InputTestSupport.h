#pragma once
// The input tests' world: a loaded input manager, a 640 x 960 pixel screen
// behind a 320 x 480 point root view, the GUI event queue emptied, and the
// touch state as engine start leaves it.

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
class InputWorldTest : public ::testing::Test
{
protected:
    InputWorldTest()
    {
        m_Input = MakeManager<InputManager>();
        m_Input->ResetToDefaults();
        SetManagerInTable(kInputManagerIndex, m_Input);
        ResetMobileScreenState();
        CreateScreenManager();
        RenderSurfaceBase color{};
        color.m_Width = 640;
        color.m_Height = 960;
        RenderSurfaceBase depth{};
        EngineSurfaceRecreated(&color, &depth);
        SetTouchRootView(&m_Root);
        InitInputState();
        GetGUIEventManager()->Clear();
    }
    ~InputWorldTest() override
    {
        ResetTouchSlots();
        SetTouchRootView(nullptr);
        GetGUIEventManager()->Clear();
        ReleaseScreenManager();
        ResetMobileScreenState();
        DestroySingleObject(m_Input);
        SetManagerInTable(kInputManagerIndex, nullptr);
    }

    // The queued GUI events, oldest first.
    std::vector<InputEvent> TakeGUIEvents()
    {
        GUIEventManager& queue = *GetGUIEventManager();
        std::vector<InputEvent> events;
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            events.push_back(*queue.GetEvent(i));
        queue.Clear();
        return events;
    }

    // The end of a frame: the one-frame key edges go.
    void EndFrame() { m_Input->ResetInputAfterFrame(); }

    TouchView m_Root{0.0f, 0.0f, 320.0f, 480.0f};
    InputManager* m_Input = nullptr;
};
} // namespace Nuvra::Testing
