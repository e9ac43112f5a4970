/*
 * Applies a player's sensitivities and dead zone to raw axis values, and writes and reads those
 * settings as text. WriteBehaviorText puts out a header line with id and quoted name, then one
 * setting per line. ReadBehaviorText takes the settings in any order after the header, works on a
 * copy and commits it only once the whole text has been read.
 */
#include "Kits/Joyline/InputBehavior.h"

#include "Kits/Joyline/AxisCalibration.h"
#include "Kits/Joyline/KitData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Nuvra::Joyline
{
// The wheel, axis 2, has no sensitivity and is only clamped. A horizontal movement of 0.4 at
// sensitivity 3 comes to 1.2 and is cut to 1.
float InputBehaviorRecord::ShapeMouseAxis(int32_t axis, float value) const
{
    const float scale = axis == 0 ? m_MouseXSensitivity : axis == 1 ? m_MouseYSensitivity : 1.0f;
    return std::clamp(value * scale, -1.0f, 1.0f);
}

// The range is not stretched after the dead zone: with a zone of 0.2 and sensitivity 1, 0.2 gives
// 0 and 0.25 gives 0.25, not a value starting from 0.
float InputBehaviorRecord::ShapeJoystickAxis(float value) const
{
    if (std::fabs(value) <= m_JoystickDeadZone)
        return 0.0f;
    return std::clamp(value * m_JoystickSensitivity, -1.0f, 1.0f);
}

std::string WriteBehaviorText(const InputBehaviorRecord& behavior)
{
    std::string name;
    // A quote or line break in the name would break the one-line quoted header, so each becomes an
    // apostrophe.
    for (char c : behavior.m_Name)
        name += c == '"' || c == '\n' || c == '\r' ? '\'' : c;
    char line[160];
    std::string text = "behaviour " + std::to_string(behavior.m_Id) + " \"" + name + "\"\n";
    // Nine significant digits bring a float back exactly when it is read again.
    std::snprintf(line, sizeof(line), "mouseXSensitivity %.9g\nmouseYSensitivity %.9g\njoystickSensitivity %.9g\n"
                  "joystickDeadZone %.9g\n", static_cast<double>(behavior.m_MouseXSensitivity),
                  static_cast<double>(behavior.m_MouseYSensitivity), static_cast<double>(behavior.m_JoystickSensitivity),
                  static_cast<double>(behavior.m_JoystickDeadZone));
    return text + line;
}

bool ReadBehaviorText(const std::string& text, InputBehaviorRecord& behavior, std::string& error,
                      std::vector<std::string>& warnings)
{
    if (text.size() > static_cast<size_t>(kMaxBehaviorTextBytes))
        return error = "behaviour text is larger than 4 KB", false;
    InputBehaviorRecord read = behavior;
    std::vector<std::string> found;
    std::vector<std::string> tokens;
    bool headerRead = false;
    int32_t lineNumber = 0;
    // Blank lines are counted too, so the numbers in messages match the text.
    for (const std::string& line : SplitLines(text))
    {
        ++lineNumber;
        const std::string where = "behaviour text line " + std::to_string(lineNumber) + ": ";
        if (!SplitTokens(line, tokens))
            return error = where + "unterminated quote", false;
        if (tokens.empty())
            continue;
        if (!headerRead)
        {
            int32_t id = 0;
            // The name must be present but is not taken over; the behaviour keeps its own.
            if (tokens.size() != 3 || tokens[0] != "behaviour" || !ParseInt(tokens[1], id))
                return error = where + "expected the header \"behaviour <id> <name>\"", false;
            if (id != behavior.m_Id)
                return error = where + "the text is behaviour " + tokens[1] + "'s", false;
            headerRead = true;
            continue;
        }
        float value = 0.0f;
        if (tokens.size() != 2 || !ParseFloat(tokens[1], value))
            return error = where + "expected a setting and a number", false;
        const bool deadZone = tokens[0] == "joystickDeadZone";
        float* setting = tokens[0] == "mouseXSensitivity"     ? &read.m_MouseXSensitivity
                         : tokens[0] == "mouseYSensitivity"   ? &read.m_MouseYSensitivity
                         : tokens[0] == "joystickSensitivity" ? &read.m_JoystickSensitivity
                         : deadZone                           ? &read.m_JoystickDeadZone
                                                              : nullptr;
        if (setting == nullptr)
        {
            warnings.push_back(where + "unknown setting " + tokens[0]);
            continue;
        }
        // Sensitivity 0 is refused and 10 accepted, while a dead zone may be 0. A NaN fails these
        // comparisons and is refused as well.
        const bool valid = deadZone ? value >= 0.0f && value <= 1.0f : value > 0.0f && value <= kMaxBehaviorSensitivity;
        if (!valid)
        {
            warnings.push_back(where + tokens[0] + " " + tokens[1] + " is out of range; the setting is kept");
            continue;
        }
        *setting = value;
    }
    if (!headerRead)
        return error = "behaviour text line 1: no header", false;
    // The only write to the caller's record, so every error return above leaves it as it was.
    behavior = read;
    return true;
}
} // namespace Nuvra::Joyline
