// Fuzz target: the input kit's two text readers. The first byte picks one:
// even, a stored controller map read against a fixed kit data; odd, the
// kit data itself. Any input must end in a refusal or in a result within
// the kit's limits, never in a crash or undefined behaviour; a map that
// was read must write back to a text that reads to the same map.

#include "Platform/Joyline/KitData.h"
#include "Platform/Joyline/MapText.h"
#include "Runtime/Player/KeyNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
