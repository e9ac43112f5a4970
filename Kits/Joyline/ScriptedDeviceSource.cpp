/*
 * Holds a list of made-up input devices whose axes and buttons are set by calls instead of
 * hardware. Connect adds a device and hands out its key, the setters change its values under that
 * key, and the getters read them back. GetDevice goes by list position instead, which is how a
 * caller learns the keys. Unknown keys and indices out of range are answered with false or 0,
 * never with an error.
 */
#include "Kits/Joyline/JoylineDeviceSource.h"

#include <algorithm>

namespace Nuvra::Joyline
{
uint64_t ScriptedDeviceSource::Connect(const std::string& name, int32_t axisCount, int32_t buttonCount,
                                       const std::string& profile)
{
    Device device;
    // Keys only count up, so the key of a disconnected device is not handed to the next one.
    device.m_Report.m_Key = m_NextKey++;
    device.m_Report.m_Name = name;
    device.m_Report.m_Profile = profile;
    // Negative counts become 0 before the casts below; -1 cast to size_t would ask for an enormous
    // array.
    device.m_Report.m_AxisCount = std::max(axisCount, 0);
    device.m_Report.m_ButtonCount = std::max(buttonCount, 0);
    device.m_Axes.assign(static_cast<size_t>(device.m_Report.m_AxisCount), 0.0f);
    device.m_Buttons.assign(static_cast<size_t>(device.m_Report.m_ButtonCount), false);
    m_Devices.push_back(std::move(device));
    return m_Devices.back().m_Report.m_Key;
}

bool ScriptedDeviceSource::Disconnect(uint64_t key)
{
    const auto it = std::find_if(m_Devices.begin(), m_Devices.end(),
                                 [key](const Device& device) { return device.m_Report.m_Key == key; });
    if (it == m_Devices.end())
        return false;
    // Later devices move down one position: with three connected, removing position 0 makes the
    // old position 1 the new 0. Keys stay the same, so hold on to a key and not an index.
    m_Devices.erase(it);
    return true;
}

// The pointer goes into m_Devices, so use it at once and don't keep it across a Connect or
// Disconnect.
ScriptedDeviceSource::Device* ScriptedDeviceSource::Find(uint64_t key)
{
    for (Device& device : m_Devices)
        if (device.m_Report.m_Key == key)
            return &device;
    return nullptr;
}

bool ScriptedDeviceSource::SetAxis(uint64_t key, int32_t axis, float value)
{
    Device* device = Find(key);
    if (device == nullptr || axis < 0 || axis >= device->m_Report.m_AxisCount)
        return false;
    // Values are held to -1 to 1, so 1.5 is stored as 1 and the call still answers true.
    device->m_Axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    return true;
}

bool ScriptedDeviceSource::SetButton(uint64_t key, int32_t button, bool pressed)
{
    Device* device = Find(key);
    if (device == nullptr || button < 0 || button >= device->m_Report.m_ButtonCount)
        return false;
    device->m_Buttons[static_cast<size_t>(button)] = pressed;
    return true;
}

bool ScriptedDeviceSource::GetDevice(int32_t index, DeviceReport& report)
{
    if (index < 0 || index >= GetDeviceCount())
        return false;
    report = m_Devices[static_cast<size_t>(index)].m_Report;
    return true;
}

float ScriptedDeviceSource::GetAxis(uint64_t key, int32_t axis)
{
    Device* device = Find(key);
    return device != nullptr && axis >= 0 && axis < device->m_Report.m_AxisCount ? device->m_Axes[static_cast<size_t>(axis)]
                                                                                 : 0.0f;
}

bool ScriptedDeviceSource::GetButton(uint64_t key, int32_t button)
{
    Device* device = Find(key);
    return device != nullptr && button >= 0 && button < device->m_Report.m_ButtonCount &&
           device->m_Buttons[static_cast<size_t>(button)];
}
} // namespace Nuvra::Joyline
