#pragma once
// The analytics reporter as the game core reaches it: debug actions ask it
// to stop reporting. The reporter itself comes with analytics; until then
// the request goes to the analytics services (ignored by default, counted
// in tests).

namespace Game
{
class AnalyticsServices
{
public:
    virtual ~AnalyticsServices() = default;
    virtual void SuppressReporting() {}
    // Whether play is on a gamepad, reported when a gamepad comes into use.
    virtual void SetGamepadFlag(bool) {}
};
AnalyticsServices& GetAnalyticsServices();
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services);

class AnalyticsReporter
{
public:
    static void SuppressReporting() { GetAnalyticsServices().SuppressReporting(); }
    static void SetGamepadFlag(bool used) { GetAnalyticsServices().SetGamepadFlag(used); }
};
} // namespace Game
