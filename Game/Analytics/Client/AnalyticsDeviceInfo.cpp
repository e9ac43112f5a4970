/*
 * Supplies the user and session ids, working each out on first request and keeping it. The user id
 * comes from the platform's vendor id, a hashed hardware address or the device identifier, while
 * the session id is a fresh GUID text that a resume may replace.
 */
#include "Game/Analytics/Client/AnalyticsDeviceInfo.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Platform/Vorpex/Digests.h"

namespace Game
{
// With customUserId set nothing is resolved, so the result is empty until an id has been stored.
// An empty result is not remembered: the next call tries again.
const std::string& AnalyticsDeviceInfo::get_UserId()
{
    if (!userId.empty())
        return userId;
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (settings == nullptr || !settings->customUserId)
        userId = ResolveDeviceId();
    return userId;
}

const std::string& AnalyticsDeviceInfo::get_SessionId()
{
    if (!sessionId)
        sessionId = NewSessionId();
    return *sessionId;
}

// No value means a new session; a given text is kept as it is, even when empty.
void AnalyticsDeviceInfo::set_SessionId(const std::optional<std::string>& id)
{
    sessionId = id ? *id : NewSessionId();
}

std::string AnalyticsDeviceInfo::NewSessionId()
{
    return Vorpex::NewGuidText();
}

std::string AnalyticsDeviceInfo::ResolveDeviceId()
{
    AnalyticsPlatform& platform = GetAnalyticsPlatform();
    const std::string vendor = QueryVendorId().value_or(std::string());
    if (vendor != kNoVendorMarker)
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (vendor.rfind(AnalyticsUserEvents::kVendorPrefix, 0) == 0)
            return vendor.substr(kVendorPrefixLength);
        return vendor;
    }
    // No list at all falls back to the device identifier; a list without a usable address ends in
    // an empty id.
    const std::optional<std::vector<std::string>> addresses = platform.GetHardwareAddresses();
    if (!addresses)
        return platform.GetDeviceUniqueIdentifier();
    for (const std::string& address : *addresses)
        if (!address.empty())
            return HashHardwareAddress(address);
    return std::string();
}

std::string AnalyticsDeviceInfo::HashHardwareAddress(const std::string& text)
{
    return Vorpex::Sha1Hex(text, true);
}

void AnalyticsDeviceInfo::OnResume(bool paused)
{
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (paused || settings == nullptr || !settings->newSessionOnResume)
        return;
    AnalyticsSdk::LogInfo("Analytics: the application resumed; a new session starts.");
    sessionId = NewSessionId();
}

std::optional<std::string> AnalyticsDeviceInfo::QueryVendorId()
{
    return GetAnalyticsPlatform().QueryVendorId();
}
} // namespace Game
