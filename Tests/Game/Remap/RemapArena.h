#pragma once
// What the remapping window's arena tests share: the input kit started on
// a small data text of their own, the window made in the running scene,
// a record of the controls each frame's repaint drew (text, place on the
// screen, enabled, on), clicks and keys fed before the next frame, and a
// manual unscaled clock, so the dialogs' timers run in exact steps.

#include "Game/Player/Remap/ControlRemapWindow.h"
#include "Tests/Game/Core/CoreArena.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// Two players, a user-assignable category with keyboard and joystick maps,
// a fixed one holding the window's toggle key (f1), a third without maps.
extern const char* const kRemapKitData;

struct DrawnControl
{
    std::string m_Text;
    float m_X = 0.0f, m_Y = 0.0f, m_Width = 0.0f, m_Height = 0.0f; // GUI points on the screen, y down
    bool m_Enabled = true;
    bool m_On = false;
    // The GUI's content colour when it was drawn (r, g, b, a).
    float m_ContentColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class RemapArena
{
public:
    // The kit started on the data, the preferences emptied, the drawing
    // recorded and the clock made manual.
    explicit RemapArena(GameArena& arena, const char* kitData = kRemapKitData);
    ~RemapArena();

    // A window on a new object, toggled by the data's "Toggle".
    Remap::ControlRemapWindow* MakeWindow();
    // One frame; the clock moves by the seconds first.
    void Frame(double seconds = 1.0 / 60.0);
    void Frames(int count, double seconds = 1.0 / 60.0);
    // The controls the last frame's repaint drew, in drawing order.
    const std::vector<DrawnControl>& Drawn() const;
    // The drawn control with the text (occurrence -1: the last one), or null.
    const DrawnControl* Find(const std::string& text, int occurrence = 0) const;
    // Press and release on the drawn control, fed before the next frame;
    // false when it was not drawn.
    bool Click(const std::string& text, int occurrence = 0);
    // The kit stopped and started again on the data (joystick ids keep counting).
    void RestartKit(const char* kitData = kRemapKitData);
    void Key(const char* name, bool down);
    // "text" for each drawn control with text, " off" when disabled, " on" when on.
    std::string Describe() const;
    GameArena& Arena() { return m_Arena; }

private:
    GameArena& m_Arena;
};

// The game's Input Kit data text, as the content holds it.
std::string GameKitData();
} // namespace Game::Testing
