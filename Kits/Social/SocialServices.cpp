/*
 * Holds one slot for each replaceable service and one for the Game Center event sink; the Get
 * functions read a slot and the Set functions install into it. Each service slot starts on its
 * local backend and the sink slot on a sink that ignores its events, so callers get a usable
 * reference without any setup.
 */
#include "Kits/Social/SocialServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra::Social
{
namespace
{
class NullGameCenterEventSink : public GameCenterEventSink
{
public:
    void OnLocalPlayerAuthenticated() override {}
    void OnAchievementBannerShown(std::string_view) override {}
};

// Made on first use, so a static initialiser anywhere may ask for a service.
ServiceSlot<GameCenterService>& GameCenterSlot()
{
    // The backend is constructed while the slot is being made, so it finishes first and is
    // destroyed after the slot that refers to it.
    static ServiceSlot<GameCenterService> slot(GetLocalGameCenter());
    return slot;
}

ServiceSlot<AttributionService>& AttributionSlot()
{
    static ServiceSlot<AttributionService> slot(GetLocalAttribution());
    return slot;
}

ServiceSlot<MarketingService>& MarketingSlot()
{
    static ServiceSlot<MarketingService> slot(GetLocalMarketing());
    return slot;
}

NullGameCenterEventSink s_NullEventSink;
// constinit has the slot initialised at compile time, so code running in another file's static
// initialiser can already use it without a function-local static.
constinit ServiceSlot<GameCenterEventSink> s_EventSink(s_NullEventSink);
} // namespace

LocalGameCenter& GetLocalGameCenter()
{
    static LocalGameCenter backend;
    return backend;
}

LocalAttribution& GetLocalAttribution()
{
    static LocalAttribution backend;
    return backend;
}

LocalMarketing& GetLocalMarketing()
{
    static LocalMarketing backend;
    return backend;
}

GameCenterService& GetGameCenterService()
{
    return GameCenterSlot().Get();
}

GameCenterService* SetGameCenterService(GameCenterService* service)
{
    return GameCenterSlot().Install(service);
}

GameCenterEventSink& GetGameCenterEventSink()
{
    return s_EventSink.Get();
}

GameCenterEventSink* SetGameCenterEventSink(GameCenterEventSink* sink)
{
    return s_EventSink.Install(sink);
}

AttributionService& GetAttributionService()
{
    return AttributionSlot().Get();
}

AttributionService* SetAttributionService(AttributionService* service)
{
    return AttributionSlot().Install(service);
}

MarketingService& GetMarketingService()
{
    return MarketingSlot().Get();
}

MarketingService* SetMarketingService(MarketingService* service)
{
    return MarketingSlot().Install(service);
}
} // namespace Nuvra::Social
