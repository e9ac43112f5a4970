// VR.VRSettings.enabled from scripts: the current VR device's answer, false
// with the null device the player makes without a headset.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/VR/VRModule.h"
#include "ScriptingAPI/VR/VRSettings.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::PlayerBindingTests
{
namespace
{
// A stereo device on a screen that has stereo output.
class StereoScreenDevice final : public VRDeviceStereo
{
public:
    bool GetEnabled() override { return true; }
};

TEST(VRSettingsBindings, EnabledIsWhatTheCurrentDeviceReports)
{
    using NuvraEngine::VR::VRSettings;
    VRDeviceFactory::CreateDevice(kVRDeviceNone);
    EXPECT_FALSE(VRSettings::get_enabled());
    VRDeviceFactory::CreateDevice(kVRDeviceStereo); // no stereo screen here
    EXPECT_FALSE(VRSettings::get_enabled());
    InstallVRDevice(NUVRA_NEW(StereoScreenDevice, kMemVR)());
    EXPECT_TRUE(VRSettings::get_enabled());
    VRDeviceFactory::DestroyDevice();
    EXPECT_FALSE(VRSettings::get_enabled());
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
