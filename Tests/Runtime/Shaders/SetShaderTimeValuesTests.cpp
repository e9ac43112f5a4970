// The per-frame time values read from the time manager over a manual clock.

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
TEST(SetShaderTimeValues, ANegativeTimeReadsTheTimeManager)
{
    ManualPlayerClock clock;
    // The earlier clock is kept and put back at the end, because the clock is shared by the whole
    // process.
    PlayerClock* previousClock = SetPlayerClock(&clock);
    TimeManager* time = MakeManager<TimeManager>();
    time->ResetToDefaults();
    time->AwakeAfterLoad(kAwakeLoadedFromFile);
    time->ResetTime(true);
    SetManagerInTable(kTimeManagerIndex, time);
    RecordingGfxDevice device;
    SetGfxDevice(&device);

    for (int frame = 0; frame < 4; ++frame)
    {
        // The clock moves before each update, so every frame sees a step of 0.1.
        clock.Advance(0.1);
        time->Update();
    }
    SetShaderTimeValues(-1.0f);
    const Vector4f& t = device.GetBuiltinParamValues().m_Vectors[70];
    EXPECT_FLOAT_EQ(t.y, static_cast<float>(time->GetCurrentTime()));
    EXPECT_GT(t.y, 0.0f);
    // x holds the frame step and y its reciprocal: 1 / 0.1 = 10.
    const Vector4f& delta = device.GetBuiltinParamValues().m_Vectors[74];
    EXPECT_FLOAT_EQ(delta.x, 0.1f);
    EXPECT_FLOAT_EQ(delta.y, 10.0f);

    // A time that is not negative is used directly: x is a twentieth of it, 2 / 20 = 0.1, and w
    // three times it, 2 * 3 = 6.
    SetShaderTimeValues(2.0f);
    EXPECT_FLOAT_EQ(device.GetBuiltinParamValues().m_Vectors[70].x, 0.1f);
    EXPECT_FLOAT_EQ(device.GetBuiltinParamValues().m_Vectors[70].w, 6.0f);

    // The global device and table slot are cleared before the objects behind them go away.
    SetGfxDevice(nullptr);
    SetManagerInTable(kTimeManagerIndex, nullptr);
    DestroySingleObject(time);
    SetPlayerClock(previousClock);
}
} // namespace
} // namespace Nuvra::Testing
