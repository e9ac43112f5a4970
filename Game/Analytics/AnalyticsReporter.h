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
};
AnalyticsServices& GetAnalyticsServices();
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services);

class AnalyticsReporter
{
public:
    static void SuppressReporting() { GetAnalyticsServices().SuppressReporting(); }
};
} // namespace Game
