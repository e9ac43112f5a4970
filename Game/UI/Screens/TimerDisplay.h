#pragma once
// TimerDisplay: a label that shows a number the room objects count: a
// countdown in hundredths of a second ("12.34") in time format, or the
// plain value. It keeps the value it stands for (current) and the value it
// shows (shown), so a drained timer or a dropping counter can show the drop.
//
//   display->current = display->shown = 1234;
//   display->Refresh();                        // "12.34" in time format

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace Game
{
class UILabel;

class TimerDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimerDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The text for a value: seconds and two digits of hundredths in time
    // format (a value below 0 shows as 0), else the value as it is.
    static std::string Format(int32_t value, bool timeFormat);
    void Refresh();

    UILabel* label;
    int32_t current;
    int32_t shown;
    bool timeFormat;
};
} // namespace Game
