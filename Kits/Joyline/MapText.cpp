/*
 * Converts a controller map to and from line-based text: a header with controller type, category
 * and layout, then one "bind" line per element map. Writing copies the fields out unchecked, while
 * reading checks each line against the kit's data and stops at the first problem. The header must
 * come first, because the limits on a binding depend on the controller type it sets. Map, element
 * map and controller ids and the map's own enabled flag are not part of the text, so a map read
 * back has their defaults.
 */
#include "Kits/Joyline/MapText.h"

#include "Kits/Joyline/ElementPolling.h"

#include <cstdio>
#include <vector>

namespace Nuvra::Joyline
{
namespace
{
bool IsFlag(int32_t value)
{
    return value == 0 || value == 1;
}

bool ReadHeader(const std::vector<std::string>& tokens, const KitData& data, MapRecord& map, std::string& problem)
{
    if (tokens.size() != 4 || tokens[0] != "map" || !ParseInt(tokens[1], map.m_ControllerType) ||
        !ParseInt(tokens[2], map.m_CategoryId) || !ParseInt(tokens[3], map.m_LayoutId))
        return problem = "expected the header \"map <type> <category> <layout>\"", false;
    if (!IsControllerType(map.m_ControllerType))
        return problem = "unknown controller type " + tokens[1], false;
    if (data.FindMapCategory(map.m_CategoryId) == nullptr)
        return problem = "unknown map category " + tokens[2], false;
    if (data.FindLayout(map.m_LayoutId) == nullptr)
        return problem = "unknown layout " + tokens[3], false;
    return true;
}

// Appends to the map only after every check has passed; on failure the reason is in problem, which
// is what ReadMapText looks at.
bool ReadBinding(const std::vector<std::string>& tokens, const KitData& data, MapRecord& map, std::string& problem)
{
    ElementMapRecord binding;
    int32_t invert = 0, enabled = 0;
    if ((tokens.size() != 8 && tokens.size() != 9) || tokens[0] != "bind" || !ParseInt(tokens[1], binding.m_ActionId) ||
        !ParseInt(tokens[2], binding.m_ElementType) || !ParseInt(tokens[3], binding.m_ElementIndex) ||
        !ParseInt(tokens[4], binding.m_AxisRange) || !ParseInt(tokens[5], binding.m_Pole) ||
        !ParseInt(tokens[6], invert) || !ParseInt(tokens[7], enabled))
        return problem = "expected \"bind\" and seven numbers", false;
    // An explicit 0 is refused: a binding without modifiers has eight tokens, as WriteMapText
    // leaves the ninth out.
    if (tokens.size() == 9 &&
        (!ParseInt(tokens[8], binding.m_ModifierFlags) || (binding.m_ModifierFlags & ~kModifierMask) != 0 ||
         binding.m_ModifierFlags == 0 || map.m_ControllerType != kControllerKeyboard))
        return problem = "modifier flags " + tokens[8] + " are not a keyboard binding's", false;
    if (data.FindAction(binding.m_ActionId) == nullptr)
        return problem = "unknown action id " + tokens[1], false;
    if (binding.m_ElementType != kElementAxis && binding.m_ElementType != kElementButton)
        return problem = "unknown element type " + tokens[2], false;
    // Keyboard indices are key codes and start at kFirstKeyCode; other controllers count their
    // elements from 0.
    const int32_t first = map.m_ControllerType == kControllerKeyboard ? kFirstKeyCode : 0;
    if (binding.m_ElementIndex < first ||
        binding.m_ElementIndex > MaxElementIndex(map.m_ControllerType, binding.m_ElementType))
        return problem = "element index " + tokens[3] + " is out of range", false;
    if (binding.m_AxisRange < kAxisRangeFull || binding.m_AxisRange > kAxisRangeNegative ||
        (binding.m_Pole != kPolePositive && binding.m_Pole != kPoleNegative) || !IsFlag(invert) || !IsFlag(enabled))
        return problem = "axis range, pole or flag out of range", false;
    if (map.m_ElementMaps.size() >= static_cast<size_t>(kMaxElementMapsPerMap))
        return problem = "too many element maps", false;
    binding.m_Invert = invert == 1;
    binding.m_Enabled = enabled == 1;
    map.m_ElementMaps.push_back(binding);
    return true;
}
} // namespace

std::string WriteMapText(const MapRecord& map)
{
    char line[128];
    std::snprintf(line, sizeof(line), "map %d %d %d\n", map.m_ControllerType, map.m_CategoryId, map.m_LayoutId);
    std::string text = line;
    for (const ElementMapRecord& binding : map.m_ElementMaps)
    {
        // The longest line fits: "bind" is 4 characters and each of the seven numbers at most 12
        // with its space, so 88 plus the terminator.
        std::snprintf(line, sizeof(line), "bind %d %d %d %d %d %d %d", binding.m_ActionId, binding.m_ElementType,
                      binding.m_ElementIndex, binding.m_AxisRange, binding.m_Pole, binding.m_Invert ? 1 : 0,
                      binding.m_Enabled ? 1 : 0);
        text += line;
        if (binding.m_ModifierFlags != 0)
            text += " " + std::to_string(binding.m_ModifierFlags);
        text += "\n";
    }
    return text;
}

bool ReadMapText(const std::string& text, const KitData& data, MapRecord& map, std::string& error)
{
    if (text.size() > static_cast<size_t>(kMaxMapTextBytes))
    {
        error = "map text is larger than 64 KB";
        return false;
    }
    // Filled in place of the caller's map, which stays untouched when any line fails.
    MapRecord parsed;
    std::vector<std::string> tokens;
    std::string problem;
    bool headerRead = false;
    int32_t lineNumber = 0;
    for (const std::string& line : SplitLines(text))
    {
        if (!problem.empty())
            break;
        ++lineNumber;
        if (!SplitTokens(line, tokens))
            problem = "unterminated quote";
        else if (tokens.empty())
            continue;
        else if (!headerRead)
            headerRead = ReadHeader(tokens, data, parsed, problem);
        else
            ReadBinding(tokens, data, parsed, problem);
    }
    if (problem.empty() && !headerRead)
        problem = "no header", lineNumber = 1;
    if (!problem.empty())
    {
        char prefix[48];
        std::snprintf(prefix, sizeof(prefix), "map text line %d: ", lineNumber);
        error = prefix + problem;
        return false;
    }
    // Replaces the whole map, including its id and controller id, which become 0; AddMap gives new
    // map and element map ids later.
    map = std::move(parsed);
    return true;
}
} // namespace Nuvra::Joyline
