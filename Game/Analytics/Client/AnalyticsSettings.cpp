#include "Game/Analytics/Client/AnalyticsSettings.h"

#include "Game/Analytics/Client/AnalyticsJson.h"

#include <algorithm>
#include <cmath>

namespace Game
{
std::shared_ptr<AnalyticsSettings> AnalyticsSettings::FromText(const std::string& text, std::string& error)
{
    const AnalyticsValue root = AnalyticsJson::Parse(text);
    if (root.kind != AnalyticsValue::Kind::Table)
    {
        error = "the settings text is no JSON object";
        return nullptr;
    }
    auto settings = std::make_shared<AnalyticsSettings>();
    struct TextField
    {
        const char* key;
        std::string AnalyticsSettings::*field;
    };
    struct BoolField
    {
        const char* key;
        bool AnalyticsSettings::*field;
    };
    const TextField texts[] = {{"gameKey", &AnalyticsSettings::gameKey},
                               {"secretKey", &AnalyticsSettings::secretKey},
                               {"build", &AnalyticsSettings::build},
                               {"customArea", &AnalyticsSettings::customArea},
                               {"collectorHost", &AnalyticsSettings::collectorHost},
                               {"feedbackButtonImage", &AnalyticsSettings::feedbackButtonImage}};
    const BoolField bools[] = {{"infoLog", &AnalyticsSettings::infoLog},
                               {"verboseLogging", &AnalyticsSettings::verboseLogging},
                               {"collectInEditor", &AnalyticsSettings::collectInEditor},
                               {"allowCarrierNetwork", &AnalyticsSettings::allowCarrierNetwork},
                               {"useArchive", &AnalyticsSettings::useArchive},
                               {"newSessionOnResume", &AnalyticsSettings::newSessionOnResume},
                               {"sendDeviceInfo", &AnalyticsSettings::sendDeviceInfo},
                               {"customUserId", &AnalyticsSettings::customUserId}};
    const AnalyticsTable& table = *root.table;
    for (const TextField& entry : texts)
        if (const AnalyticsValue* value = table.Find(entry.key))
        {
            if (value->kind != AnalyticsValue::Kind::Text)
            {
                error = std::string("\"") + entry.key + "\" expects a text";
                return nullptr;
            }
            (*settings).*entry.field = value->text;
        }
    for (const BoolField& entry : bools)
        if (const AnalyticsValue* value = table.Find(entry.key))
        {
            if (value->kind != AnalyticsValue::Kind::Bool)
            {
                error = std::string("\"") + entry.key + "\" expects true or false";
                return nullptr;
            }
            (*settings).*entry.field = value->boolean;
        }
    if (const AnalyticsValue* value = table.Find("maxArchiveSize"))
    {
        // Whole byte counts from 0 to 2^53, where doubles still count exactly.
        if (value->kind != AnalyticsValue::Kind::Double || value->number < 0 || value->number > 9007199254740992.0 ||
            std::floor(value->number) != value->number)
        {
            error = "\"maxArchiveSize\" expects a whole number of bytes";
            return nullptr;
        }
        settings->maxArchiveSize = static_cast<int64_t>(value->number);
    }
    if (const AnalyticsValue* value = table.Find("submitInterval"))
    {
        if (value->kind != AnalyticsValue::Kind::Double || !(value->number > 0.0) || value->number > 86400.0)
        {
            error = "\"submitInterval\" expects seconds above 0";
            return nullptr;
        }
        settings->submitInterval = static_cast<float>(value->number);
    }
    return settings;
}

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
