// Fuzz target: the input kit's text readers. The first byte's low two bits
// pick one: 0, a stored controller map read against a fixed kit data; 1,
// the kit data itself; 2, a joystick's stored calibration; 3, a stored
// input behaviour. Any input must end in a refusal or in a result within
// the kit's limits, never in a crash or undefined behaviour; a map that
// was read must write back to a text that reads to the same map, and a
// calibration that was read must only hold axes that apply to a number.

#include "Kits/Joyline/AxisCalibration.h"
#include "Kits/Joyline/InputBehavior.h"
#include "Kits/Joyline/KitData.h"
#include "Kits/Joyline/MapText.h"
#include "Runtime/Player/KeyNames.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const kData = "actionCategory 0 Default\nmapCategory 0 1 Default\nmapCategory 1 0 Fixed\n"
                          "layout 0 Default\naction 0 axis 0 Move\naction 1 button 0 Fire\n"
                          "custom 0 2 4 Touch\nmap joystick 0 0\nbind Move leftStickX\nbind Fire buttonA\n";

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool SameMap(const Nuvra::Joyline::MapRecord& a, const Nuvra::Joyline::MapRecord& b)
{
    if (a.m_ControllerType != b.m_ControllerType || a.m_CategoryId != b.m_CategoryId || a.m_LayoutId != b.m_LayoutId ||
        a.m_ElementMaps.size() != b.m_ElementMaps.size())
        return false;
    for (size_t i = 0; i < a.m_ElementMaps.size(); ++i)
        if (!a.m_ElementMaps[i].SameBinding(b.m_ElementMaps[i]))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra::Joyline;
    static const bool s_Keys = (Nuvra::BuildKeyNameMap(), true);
    (void)s_Keys;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    std::vector<std::string> warnings;
    if ((data[0] & 3) == 2)
    {
        std::vector<AxisCalibration> axes(6);
        if (!ReadCalibrationText(text, axes, error, warnings))
            return error.empty() ? (Fail("calibration refused without a reason"), 0) : 0;
        for (const AxisCalibration& axis : axes)
        {
            if (!axis.Problem().empty())
                Fail("an axis that cannot be applied was kept");
            for (float raw : {-1.0f, -0.5f, 0.0f, 0.25f, 1.0f})
                if (!std::isfinite(axis.Apply(raw)) || std::fabs(axis.Apply(raw)) > 1.0f)
                    Fail("a kept calibration reads outside -1..1");
        }
        return 0;
    }
    if ((data[0] & 3) == 3)
    {
        InputBehaviorRecord behavior;
        if (!ReadBehaviorText(text, behavior, error, warnings))
            return error.empty() ? (Fail("behaviour refused without a reason"), 0) : 0;
        if (!(behavior.m_JoystickDeadZone >= 0.0f && behavior.m_JoystickDeadZone <= 1.0f) ||
            !(behavior.m_MouseXSensitivity > 0.0f && behavior.m_MouseXSensitivity <= kMaxBehaviorSensitivity) ||
            !(behavior.m_JoystickSensitivity > 0.0f && behavior.m_JoystickSensitivity <= kMaxBehaviorSensitivity))
            Fail("a behaviour setting out of range was kept");
        return 0;
    }
    if ((data[0] & 1) != 0)
    {
        KitData parsed;
        if (!parsed.Parse(text, error))
            return error.empty() ? (Fail("kit data refused without a reason"), 0) : 0;
        if (parsed.m_Actions.size() > static_cast<size_t>(kMaxActions))
            Fail("too many actions kept");
        for (const DefaultMapRecord& map : parsed.m_DefaultMaps)
            if (map.m_Map.m_ElementMaps.size() > static_cast<size_t>(kMaxElementMapsPerMap))
                Fail("too many bindings kept");
        return 0;
    }
    static const KitData s_Data = [] {
        KitData fixed;
        std::string problem;
        if (!fixed.Parse(kData, problem))
            Fail(problem.c_str());
        return fixed;
    }();
    MapRecord map;
    if (!ReadMapText(text, s_Data, map, error))
        return error.empty() ? (Fail("map text refused without a reason"), 0) : 0;
    for (const ElementMapRecord& binding : map.m_ElementMaps)
        if (binding.m_ElementIndex < 0 || binding.m_ElementIndex > MaxElementIndex(map.m_ControllerType, binding.m_ElementType))
            Fail("an element index out of range was kept");
    MapRecord again;
    if (!ReadMapText(WriteMapText(map), s_Data, again, error) || !SameMap(map, again))
        Fail("a map read from text does not survive its own text form");
    return 0;
}
