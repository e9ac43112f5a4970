/*
 * Presents the engine's game controllers, which are known only by list position, as devices with
 * keys that stay the same between refreshes. Refresh rebuilds two parallel lists, keys and
 * identities, with one entry per engine index. GetAxis and GetButton turn a key back into its
 * index and read the engine's current state through the template tables. A key that has left the
 * list reads as neutral.
 */
#include "Kits/Joyline/ElementNames.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Runtime/Platform/GameControllers.h"

namespace Nuvra::Joyline
{
namespace
{
// The source is looked up on each call, so none installed simply means no controller.
const ControllerState* EngineController(int32_t index)
{
    GameControllerSource* source = GetGameControllerSource();
    return source != nullptr ? source->GetController(index) : nullptr;
}

// The profile is part of the identity: the same vendor name under another profile counts as
// another device.
std::string IdentityOf(const ControllerState& state)
{
    return std::to_string(static_cast<int32_t>(state.m_Profile)) + ":" + state.m_VendorName;
}
} // namespace

void EngineControllerSource::Refresh()
{
    GameControllerSource* source = GetGameControllerSource();
    const int32_t count = source != nullptr ? source->GetControllerCount() : 0;
    std::vector<uint64_t> keys;
    std::vector<std::string> identity;
    // Walk the old list alongside the new one: an old entry the new one
    // lacks at this point was removed; a new entry the old one lacks was
    // added. Removals and additions keep the others' order.
    size_t old = 0;
    // With old entries A, B, C under keys 1, 2, 3 and a new list A, C, D, A keeps 1, C is found
    // past B and keeps 3, and D gets the next new key. Key 2 is not handed out again.
    for (int32_t index = 0; index < count; ++index)
    {
        const ControllerState* state = source->GetController(index);
        // A controller without state still takes an entry, or later indices would no longer line
        // up with the engine's. Its empty identity cannot match a real one, which contains at
        // least a colon.
        const std::string id = state != nullptr ? IdentityOf(*state) : std::string();
        size_t match = old;
        while (match < m_Identity.size() && m_Identity[match] != id)
            ++match;
        if (match < m_Identity.size())
        {
            keys.push_back(m_Keys[match]);
            // The walk only moves forward, so one old entry cannot give its key to two
            // controllers.
            old = match + 1;
        }
        else
        {
            keys.push_back(m_NextKey++);
        }
        identity.push_back(id);
    }
    m_Keys = std::move(keys);
    m_Identity = std::move(identity);
}

int32_t EngineControllerSource::IndexOf(uint64_t key) const
{
    for (size_t index = 0; index < m_Keys.size(); ++index)
        if (m_Keys[index] == key)
            return static_cast<int32_t>(index);
    return -1;
}

bool EngineControllerSource::GetDevice(int32_t index, DeviceReport& report)
{
    const ControllerState* state = index >= 0 && index < GetDeviceCount() ? EngineController(index) : nullptr;
    if (state == nullptr)
        return false;
    report.m_Key = m_Keys[static_cast<size_t>(index)];
    report.m_Name = state->m_VendorName;
    // These strings feed the joystick's hardware identifier, so changing one would change the
    // identity of known joysticks.
    report.m_Profile = state->m_Profile == ControllerProfile::kExtendedGamepad ? "extended"
                       : state->m_Profile == ControllerProfile::kGamepad      ? "basic"
                                                                               : "none";
    // A basic gamepad has the pad, shoulders and face buttons but no sticks
    // or triggers; a controller of neither profile offers no elements.
    report.m_AxisCount = state->m_Profile == ControllerProfile::kExtendedGamepad ? kTemplateAxisCount : 0;
    report.m_ButtonCount = state->m_Profile == ControllerProfile::kNone ? 0 : kTemplateButtonCount;
    return true;
}

float EngineControllerSource::GetAxis(uint64_t key, int32_t axis)
{
    const int32_t index = IndexOf(key);
    const ControllerState* state = index >= 0 ? EngineController(index) : nullptr;
    const int32_t element = TemplateAxisElement(axis);
    // The profile is checked again here because a caller may ask for an axis beyond the reported
    // count.
    if (state == nullptr || element < 0 || state->m_Profile != ControllerProfile::kExtendedGamepad)
        return 0.0f;
    return state->m_Values[static_cast<size_t>(element)];
}

bool EngineControllerSource::GetButton(uint64_t key, int32_t button)
{
    const int32_t index = IndexOf(key);
    const ControllerState* state = index >= 0 ? EngineController(index) : nullptr;
    const int32_t element = TemplateButtonElement(button);
    if (state == nullptr || element < 0 || state->m_Profile == ControllerProfile::kNone)
        return false;
    // Button values are analog, and the slightest pressure counts as pressed.
    return state->m_Values[static_cast<size_t>(element)] > 0.0f;
}
} // namespace Nuvra::Joyline
