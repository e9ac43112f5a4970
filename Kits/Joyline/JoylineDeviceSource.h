#pragma once
// Where the kit's joysticks come from. The kit refreshes its source once
// per evaluation, matches the devices it lists against the joysticks it
// knows by their keys, and reads the elements of each. Two sources exist:
// the engine's game controllers (EngineControllerSource), and a scripted
// source for tests (ScriptedDeviceSource).
//
//   ScriptedDeviceSource source;
//   Joyline::SetDeviceSource(&source);
//   uint64_t pad = source.Connect("Pad", 6, 10);
//   source.SetButton(pad, 8, true);
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
struct DeviceReport
{
    // Unique among the source's devices for as long as the device stays.
    uint64_t m_Key = 0;
    // As the device names itself: possibly empty, long or not valid text.
    std::string m_Name;
    // Hashed with the name into the joystick's hardware identifier.
    std::string m_Profile;
    int32_t m_AxisCount = 0;
    int32_t m_ButtonCount = 0;
};

class JoylineDeviceSource
{
public:
    virtual ~JoylineDeviceSource() = default;
    // Once per evaluation, before the list and the elements are read.
    virtual void Refresh() {}
    virtual int32_t GetDeviceCount() = 0;
    // False for an index outside the list.
    virtual bool GetDevice(int32_t index, DeviceReport& report) = 0;
    // Neutral (0, false) for a device that is gone and for an element
    // beyond the device's counts.
    virtual float GetAxis(uint64_t key, int32_t axis) = 0;
    virtual bool GetButton(uint64_t key, int32_t button) = 0;
};

// Devices connected, driven and removed by calls.
class ScriptedDeviceSource final : public JoylineDeviceSource
{
public:
    uint64_t Connect(const std::string& name, int32_t axisCount, int32_t buttonCount,
                     const std::string& profile = "scripted");
    // False for a key not connected.
    bool Disconnect(uint64_t key);
    bool SetAxis(uint64_t key, int32_t axis, float value);
    bool SetButton(uint64_t key, int32_t button, bool pressed);

    int32_t GetDeviceCount() override { return static_cast<int32_t>(m_Devices.size()); }
    bool GetDevice(int32_t index, DeviceReport& report) override;
    float GetAxis(uint64_t key, int32_t axis) override;
    bool GetButton(uint64_t key, int32_t button) override;

private:
    struct Device
    {
        DeviceReport m_Report;
        std::vector<float> m_Axes;
        std::vector<bool> m_Buttons;
    };
    Device* Find(uint64_t key);

    std::vector<Device> m_Devices;
    uint64_t m_NextKey = 1;
};

// The engine's game controllers, from whatever controller source the shell
// installed (SDL game controllers in a window, the replay file's headless):
// the engine's controller i is the input manager's joystick i + 1. Its
// axes are the sticks and triggers, its buttons the pad, shoulders and face
// buttons, in the template order of ElementNames.h. The engine lists
// controllers by position only, so a device is followed across refreshes
// by its profile and vendor name in list order.
class EngineControllerSource final : public JoylineDeviceSource
{
public:
    void Refresh() override;
    int32_t GetDeviceCount() override { return static_cast<int32_t>(m_Keys.size()); }
    bool GetDevice(int32_t index, DeviceReport& report) override;
    float GetAxis(uint64_t key, int32_t axis) override;
    bool GetButton(uint64_t key, int32_t button) override;

private:
    // The engine's controller index of the key, or -1.
    int32_t IndexOf(uint64_t key) const;

    std::vector<uint64_t> m_Keys;        // per engine controller index
    std::vector<std::string> m_Identity; // profile and vendor, per index
    uint64_t m_NextKey = 1;
};
} // namespace Nuvra::Joyline
