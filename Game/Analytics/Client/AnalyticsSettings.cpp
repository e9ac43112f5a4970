#include "Game/Analytics/Client/AnalyticsSettings.h"

#include <algorithm>

namespace Game
{
std::vector<AnalyticsCheckMessage> AnalyticsSettings::GetCheckMessages() const
{
    std::vector<AnalyticsCheckMessage> messages;
    if (gameKey.empty() || secretKey.empty())
        messages.emplace_back("The game key and the secret key must both be set.", 3);
    if (build.empty())
        messages.emplace_back("The build text must be set.", 3);
    if (customUserId && std::find(checkList.begin(), checkList.end(), 2) == checkList.end())
        messages.emplace_back("Custom user ids are on: the game must set an id before events are sent.", 2);
    return messages;
}

AnalyticsCheckMessage AnalyticsSettings::GetFirstCheckMessage() const
{
    std::vector<AnalyticsCheckMessage> messages = GetCheckMessages();
    if (messages.empty())
        return {"The analytics settings are complete.", 0};
    return messages.front();
}
} // namespace Game
