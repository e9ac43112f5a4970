/*
 * Holds the installed clock in a slot that starts with a null clock, so callers can ask for the
 * time before a real clock is installed.
 */
#include "Runtime/Objects/TimeManagerInterface.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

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

NullTimeManager s_NullTimeManager;
// constinit rejects a slot that would need run-time initialization, so its state does not depend
// on the order of static constructors.
constinit ServiceSlot<TimeManagerInterface> s_Slot(s_NullTimeManager);
} // namespace

TimeManagerInterface& GetTimeManagerInterface()
{
    return s_Slot.Get();
}

TimeManagerInterface* SetTimeManagerInterface(TimeManagerInterface* implementation)
{
    return s_Slot.Install(implementation);
}
} // namespace Nuvra
