/*
 * Runs a remapping window over a freshly started input kit and turns what the GUI draws into
 * records that can be searched, described and clicked. The arena wraps the engine's drawing in a
 * recorder and puts the kit on a hand-moved clock; a frame moves that clock, empties the record
 * and steps the engine, which refills it. Input is only queued or fed, so it takes effect in the
 * next frame. Clock, record and recorder are file-wide state, so two arenas must not overlap in
 * time.
 */
#include "Tests/Game/Remap/RemapArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <fstream>
#include <sstream>

namespace Game::Testing
{
// The order of the keyboard binds matters to the tests: element map 0 is Move=right, 1 is
// Move=left and 2 is Fire=space, and scenarios delete them by these indices.
const char* const kRemapKitData = R"(# the remapping window tests' data
actionCategory 0 Default
actionCategory 1 Window
mapCategory 0 1 Default
mapCategory 1 0 Window
mapCategory 2 1 Extra
layout 0 Default
player 1 Second
action 0 axis 0 Move "Move"
action 1 button 0 Fire "Fire"
action 2 button 0 Jump "Jump"
action 3 button 1 Toggle "Toggle the window"

map keyboard 0 0
bind Move right full positive
bind Move left full negative
bind Fire space

map keyboard 1 0
bind Toggle f1

map joystick 0 0
bind Move leftStickX
bind Fire buttonA
)";

namespace
{
using Nuvra::Vorpex::NewString;

double s_Clock = 100.0;
double ManualClock()
{
    return s_Clock;
}

// Filled by the recorder and emptied by Frame, so a pointer that Find returned must not be used
// after the next frame.
std::vector<DrawnControl> s_Drawn;

// The engine's drawing, with every style drawn recorded first.
class RecordingDrawing final : public Nuvra::GUIDrawing
{
public:
    explicit RecordingDrawing(Nuvra::GUIDrawing& inner) : m_Inner(inner) {}
    Nuvra::Vector2f GetRenderTargetSize() override { return m_Inner.GetRenderTargetSize(); }
    void SetRenderState(const Nuvra::Rectf& viewport, const Nuvra::Matrix4x4f& projection) override
    {
        m_Inner.SetRenderState(viewport, projection);
    }
    void SetGUIClipRect(const Nuvra::Rectf& visible) override { m_Inner.SetGUIClipRect(visible); }
    void DrawStyle(Nuvra::GUIState& state, const Nuvra::GUIStyle& style, const Nuvra::Rectf& rect,
                   Nuvra::ScriptingObjectPtr content, bool hover, bool active, bool on, bool keyboardFocus) override
    {
        Record(state, rect, content, on);
        m_Inner.DrawStyle(state, style, rect, content, hover, active, on, keyboardFocus);
    }
    void DrawStyleForControl(Nuvra::GUIState& state, const Nuvra::GUIStyle& style, const Nuvra::Rectf& rect,
                             Nuvra::ScriptingObjectPtr content, int32_t controlID, bool on) override
    {
        Record(state, rect, content, on);
        m_Inner.DrawStyleForControl(state, style, rect, content, controlID, on);
    }

private:
    // Content without text leaves no record. The rect arrives relative to the current clip, and
    // Unclip moves its corner to the screen, where a click has to be aimed.
    static void Record(Nuvra::GUIState& state, const Nuvra::Rectf& rect, Nuvra::ScriptingObjectPtr content, bool on)
    {
        auto* managed = static_cast<NuvraEngine::GUIContent*>(content);
        System::String* text = managed != nullptr ? managed->get_text() : nullptr;
        if (text == nullptr || text->GetLength() == 0)
            return;
        const Nuvra::Vector2f corner = Nuvra::GUIClip::Unclip(state, Nuvra::Vector2f(rect.x, rect.y));
        DrawnControl drawn;
        drawn.m_Text = Utf8(text);
        drawn.m_X = corner.x;
        drawn.m_Y = corner.y;
        drawn.m_Width = rect.width;
        drawn.m_Height = rect.height;
        drawn.m_Enabled = state.m_Enabled != 0;
        drawn.m_On = on;
        drawn.m_ContentColor[0] = state.m_ContentColor.r;
        drawn.m_ContentColor[1] = state.m_ContentColor.g;
        drawn.m_ContentColor[2] = state.m_ContentColor.b;
        drawn.m_ContentColor[3] = state.m_ContentColor.a;
        s_Drawn.push_back(drawn);
    }

    Nuvra::GUIDrawing& m_Inner;
};

RecordingDrawing* s_Recording = nullptr;
Nuvra::GUIDrawing* s_Previous = nullptr;

void QueueMouse(int32_t type, float x, float y)
{
    Nuvra::InputEvent event(0);
    event.SetType(type);
    event.m_MousePosition = Nuvra::Vector2f(x, y);
    event.m_Button = 0;
    event.m_ClickCount = 1;
    Nuvra::GetGUIEventManager()->QueueEvent(event);
}
} // namespace

std::string GameKitData()
{
    // If the file does not open, nothing is copied and the result is an empty string.
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

RemapArena::RemapArena(GameArena& arena, const char* kitData) : m_Arena(arena)
{
    // Emptied first, so that nothing stored by an earlier scenario reaches the windows made here.
    NuvraEngine::PlayerPrefs::DeleteAll();
    s_Clock = 100.0;
    Nuvra::Joyline::SetClockSource(&ManualClock);
    NuvraEngine::GameObject* kit = NuvraEngine::GameObject::New(NewString("Input Kit"));
    kit->AddComponent<Joyline::JoylineManager>();
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::Start(NewString(kitData));
    s_Recording = new RecordingDrawing(Nuvra::GetGUIDrawing());
    s_Previous = Nuvra::SetGUIDrawing(s_Recording);
}

RemapArena::~RemapArena()
{
    // The old drawing goes back in before the recorder is deleted, so the engine is not left
    // holding a freed object.
    Nuvra::SetGUIDrawing(s_Previous);
    delete s_Recording;
    s_Recording = nullptr;
    Nuvra::Joyline::SetClockSource(nullptr);
}

Remap::ControlRemapWindow* RemapArena::MakeWindow()
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString("Remap Window"));
    // Inactive while the component is added, so the toggle name is set before the window becomes
    // active.
    object->SetActive(false);
    auto* window = object->AddComponent<Remap::ControlRemapWindow>();
    window->toggleActionName = NewString("Toggle");
    object->SetActive(true);
    return window;
}

void RemapArena::Frame(double seconds)
{
    s_Clock += seconds;
    s_Drawn.clear();
    m_Arena.StepFrames(1);
}

void RemapArena::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

const std::vector<DrawnControl>& RemapArena::Drawn() const
{
    return s_Drawn;
}

// A non-negative occurrence counts down and returns at zero. Starting at -1 it misses zero and
// keeps falling: after three matches it is -4, below -1, so the last match is returned. With
// occurrence 2 and one match it ends at 1 and the result is null.
const DrawnControl* RemapArena::Find(const std::string& text, int occurrence) const
{
    const DrawnControl* last = nullptr;
    for (const DrawnControl& drawn : s_Drawn)
    {
        if (drawn.m_Text != text)
            continue;
        if (occurrence-- == 0)
            return &drawn;
        last = &drawn;
    }
    return occurrence < -1 ? last : nullptr;
}

void RemapArena::RestartKit(const char* kitData)
{
    // Preferences, clock and recorder stay as they are, so what a window stored survives the
    // restart.
    Joyline::JoylineKit::Stop();
    Joyline::JoylineKit::Start(NewString(kitData));
}

bool RemapArena::Click(const std::string& text, int occurrence)
{
    // Aims at the place the control had in the last drawn frame. The result tells only that it was
    // drawn: a disabled control gives true as well.
    const DrawnControl* drawn = Find(text, occurrence);
    if (drawn == nullptr)
        return false;
    const float x = drawn->m_X + drawn->m_Width * 0.5f;
    const float y = drawn->m_Y + drawn->m_Height * 0.5f;
    QueueMouse(Nuvra::InputEvent::kTypeMouseDown, x, y);
    QueueMouse(Nuvra::InputEvent::kTypeMouseUp, x, y);
    return true;
}

void RemapArena::Key(const char* name, bool down)
{
    // The name goes into the JSON text unescaped, so it must not contain quotes or backslashes.
    const std::string line =
        std::string(R"({"frame": 0, "event": "key", "key": ")") + name + R"(", "down": )" + (down ? "true" : "false") + "}";
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        m_Arena.Feed(event);
}

std::string RemapArena::Describe() const
{
    std::string text;
    for (const DrawnControl& drawn : s_Drawn)
    {
        if (!text.empty())
            text += " | ";
        text += drawn.m_Text + (drawn.m_Enabled ? "" : " off") + (drawn.m_On ? " on" : "");
    }
    return text;
}
} // namespace Game::Testing
