/*
 * Shapes raw joystick readings and moves calibrations to and from text. Apply does the per-reading
 * arithmetic, while Problem decides whether a record's numbers are usable. The writer and the
 * reader share one line layout, so a change of field order must be made in both. Reading has two
 * passes: the first parses the whole text into a local list, and the second checks each record
 * with Problem and stores the good ones.
 */
#include "Kits/Joyline/AxisCalibration.h"

#include "Kits/Joyline/KitData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Nuvra::Joyline
{
// Worked example: zero 0.1, maximum 0.9, dead zone 0.2, sensitivity 2 and a raw 0.5 give offset
// 0.4, span 0.8 and value 0.5; past the dead zone that is (0.5 - 0.2) / 0.8 = 0.375, squared about
// 0.141, and negated if inverted.
float AxisCalibration::Apply(float raw) const
{
    // A reading that is not finite counts as 0, which keeps NaN out of the clamp and the
    // arithmetic.
    raw = std::isfinite(raw) ? std::clamp(raw, -1.0f, 1.0f) : 0.0f;
    if (!m_Enabled)
        return raw;
    // Spans are guarded rather than trusted: while a range is being
    // recorded minimum and maximum both start at 0.
    const float offset = raw - m_Zero;
    // Each side has its own span, so an off-centre zero still lets both ends reach full
    // deflection.
    const float span = offset >= 0.0f ? m_Maximum - m_Zero : m_Zero - m_Minimum;
    // With no span on this side, any offset reads as full deflection: zero and maximum both 0 turn
    // a raw 0.3 into 1.
    float value = span > 0.0f ? offset / span : (offset == 0.0f ? 0.0f : (offset > 0.0f ? 1.0f : -1.0f));
    value = std::clamp(value, -1.0f, 1.0f);
    const float magnitude = std::fabs(value);
    const float deadZone = std::clamp(m_DeadZone, 0.0f, 1.0f);
    // Also keeps the division below from reaching 0 / 0: with a dead zone of 1 every magnitude
    // returns here.
    if (magnitude <= deadZone)
        return 0.0f;
    float shaped = (magnitude - deadZone) / (1.0f - deadZone);
    // Works on the magnitude, since pow of a negative base with a fractional exponent is NaN; the
    // sign is put back afterwards. A base in 0..1 with a positive exponent stays in 0..1.
    if (m_Sensitivity > 0.0f && m_Sensitivity != 1.0f)
        shaped = std::pow(shaped, m_Sensitivity);
    value = value < 0.0f ? -shaped : shaped;
    return m_Invert ? -value : value;
}

std::string AxisCalibration::Problem() const
{
    // Must come first: NaN makes each comparison below false and would pass as a good value.
    if (!std::isfinite(m_DeadZone) || !std::isfinite(m_Zero) || !std::isfinite(m_Minimum) ||
        !std::isfinite(m_Maximum) || !std::isfinite(m_Sensitivity))
        return "a value is not a finite number";
    if (m_DeadZone < 0.0f || m_DeadZone > 1.0f)
        return "the dead zone is outside 0..1";
    if (m_Minimum >= m_Maximum)
        return "the minimum is not below the maximum";
    if (m_Sensitivity <= 0.0f || m_Sensitivity > kMaxAxisSensitivity)
        return "the sensitivity is outside 0..10";
    return std::string();
}

// The token must be used up to its last character, so "1.5x" fails. The errno test refuses numbers
// beyond float range, and the finite test refuses "inf" and "nan", which strtof itself accepts.
// value is written only on success.
bool ParseFloat(const std::string& token, float& value)
{
    if (token.empty() || token.size() > 64)
        return false;
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(token.c_str(), &end);
    if (end != token.c_str() + token.size() || errno != 0 || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// A default axis at index 0 becomes "axis 0 1 0 0 -1 1 0 1".
std::string WriteCalibrationText(const std::vector<AxisCalibration>& axes)
{
    char line[256];
    std::snprintf(line, sizeof(line), "calibration %zu\n", axes.size());
    std::string text = line;
    for (size_t i = 0; i < axes.size(); ++i)
    {
        const AxisCalibration& axis = axes[i];
        // Nine significant digits give every float back exactly.
        std::snprintf(line, sizeof(line), "axis %zu %d %.9g %.9g %.9g %.9g %d %.9g\n", i, axis.m_Enabled ? 1 : 0,
                      static_cast<double>(axis.m_DeadZone), static_cast<double>(axis.m_Zero),
                      static_cast<double>(axis.m_Minimum), static_cast<double>(axis.m_Maximum), axis.m_Invert ? 1 : 0,
                      static_cast<double>(axis.m_Sensitivity));
        text += line;
    }
    return text;
}

bool ReadCalibrationText(const std::string& text, std::vector<AxisCalibration>& axes, std::string& error,
                         std::vector<std::string>& warnings)
{
    // The comma form used for failures sets error first and then returns false.
    if (text.size() > static_cast<size_t>(kMaxCalibrationTextBytes))
        return error = "calibration text is larger than 16 KB", false;
    struct Line
    {
        int32_t m_Index;
        AxisCalibration m_Axis;
        int32_t m_LineNumber;
    };
    // Parsed records wait here so that a bad line further down can still fail the text before any
    // axis has changed.
    std::vector<Line> lines;
    std::vector<std::string> tokens;
    bool headerRead = false;
    int32_t lineNumber = 0;
    for (const std::string& line : SplitLines(text))
    {
        ++lineNumber;
        const std::string where = "calibration text line " + std::to_string(lineNumber) + ": ";
        if (!SplitTokens(line, tokens))
            return error = where + "unterminated quote", false;
        if (tokens.empty())
            continue;
        int32_t count = 0;
        // The first line that is not blank must be the header. Its count need only be a
        // non-negative integer; the size of axes decides later which indices apply.
        if (!headerRead)
        {
            if (tokens.size() != 2 || tokens[0] != "calibration" || !ParseInt(tokens[1], count) || count < 0)
                return error = where + "expected the header \"calibration <axis count>\"", false;
            headerRead = true;
            continue;
        }
        Line parsed{};
        int32_t enabled = 0, invert = 0;
        AxisCalibration& axis = parsed.m_Axis;
        if (tokens.size() != 9 || tokens[0] != "axis" || !ParseInt(tokens[1], parsed.m_Index) ||
            !ParseInt(tokens[2], enabled) || !ParseFloat(tokens[3], axis.m_DeadZone) ||
            !ParseFloat(tokens[4], axis.m_Zero) || !ParseFloat(tokens[5], axis.m_Minimum) ||
            !ParseFloat(tokens[6], axis.m_Maximum) || !ParseInt(tokens[7], invert) ||
            !ParseFloat(tokens[8], axis.m_Sensitivity) || (enabled != 0 && enabled != 1) || (invert != 0 && invert != 1))
            return error = where + "expected \"axis\", an index, a flag, four numbers, a flag and a number", false;
        axis.m_Enabled = enabled == 1;
        axis.m_Invert = invert == 1;
        parsed.m_LineNumber = lineNumber;
        lines.push_back(parsed);
    }
    // Reached by an empty text or one of blank lines only.
    if (!headerRead)
        return error = "calibration text line 1: no header", false;
    // Nothing in this pass fails the call; faults become warnings that name the source line. If an
    // index occurs twice, the last usable line wins.
    for (const Line& line : lines)
    {
        const std::string where = "calibration text line " + std::to_string(line.m_LineNumber) + ": ";
        if (line.m_Index < 0 || static_cast<size_t>(line.m_Index) >= axes.size())
        {
            warnings.push_back(where + "the joystick has no axis " + std::to_string(line.m_Index));
            continue;
        }
        const std::string problem = line.m_Axis.Problem();
        if (!problem.empty())
        {
            warnings.push_back(where + problem + "; axis " + std::to_string(line.m_Index) + " keeps its calibration");
            continue;
        }
        axes[static_cast<size_t>(line.m_Index)] = line.m_Axis;
    }
    return true;
}
} // namespace Nuvra::Joyline
