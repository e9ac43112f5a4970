/*
 * Turns a count into label text, either as seconds with hundredths or as the plain number.
 */
#include "Game/UI/Screens/TimerDisplay.h"

#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
std::string TimerDisplay::Format(int32_t value, bool timeFormat)
{
    if (!timeFormat)
        return std::to_string(value);
    // Clamped first because the remainder of a negative number is negative: -5 would print as
    // "0.-5". There are no minutes: 5 gives "0.05" and 7500 gives "75.00".
    const int32_t hundredths = value < 0 ? 0 : value;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

// Draws shown, not current. A change to either field reaches the label only when this runs.
void TimerDisplay::Refresh()
{
    if (NuvraEngine::Obj<UILabel>(label))
        label->set_text(Nuvra::Vorpex::NewString(Format(shown, timeFormat).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimerDisplay, "Game", "TimerDisplay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(current, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_FIELD(timeFormat, kFieldPublic)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
