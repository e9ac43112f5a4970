#include "Runtime/Objects/TimeManagerInterface.h"

namespace Nuvra
{
namespace
{
class NullTimeManager final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    // No frames are timed, so there is nothing to restart.
    void MarkAfterPause() override {}
};

// Constant-initialised: a trivially destructible stateless object, usable
// from any static initialiser without ordering concerns.
NullTimeManager s_NullTimeManager;
TimeManagerInterface* s_Installed = nullptr;
} // namespace

TimeManagerInterface& GetTimeManagerInterface()
{
    return s_Installed != nullptr ? *s_Installed : s_NullTimeManager;
}

TimeManagerInterface* SetTimeManagerInterface(TimeManagerInterface* implementation)
{
    TimeManagerInterface* previous = s_Installed;
    s_Installed = implementation;
    return previous;
}
} // namespace Nuvra
