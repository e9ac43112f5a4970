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
                               {"customUserId", &AnalyticsSettings::customUserId},
                               {"bannersEnabled", &AnalyticsSettings::bannersEnabled},
                               {"bannerArmByCall", &AnalyticsSettings::bannerArmByCall},
                               {"bannerArmByPlayTime", &AnalyticsSettings::bannerArmByPlayTime},
                               {"bannerArmByLaunches", &AnalyticsSettings::bannerArmByLaunches},
                               {"bannerOnArm", &AnalyticsSettings::bannerOnArm},
                               {"bannerOnStart", &AnalyticsSettings::bannerOnStart}};
    struct IntField
    {
        const char* key;
        int AnalyticsSettings::*field;
    };
    const IntField ints[] = {{"bannerPlayTimeSeconds", &AnalyticsSettings::bannerPlayTimeSeconds},
                             {"bannerLaunchThreshold", &AnalyticsSettings::bannerLaunchThreshold},
                             {"bannerType", &AnalyticsSettings::bannerType},
                             {"bannerLayout", &AnalyticsSettings::bannerLayout}};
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
    auto isWhole = [](const AnalyticsValue* value) {
        return value->kind == AnalyticsValue::Kind::Double && value->number >= -2147483648.0 &&
               value->number <= 2147483647.0 && std::floor(value->number) == value->number;
    };
    for (const IntField& entry : ints)
        if (const AnalyticsValue* value = table.Find(entry.key))
        {
            if (!isWhole(value))
            {
                error = std::string("\"") + entry.key + "\" expects a whole number";
                return nullptr;
            }
            (*settings).*entry.field = static_cast<int>(value->number);
        }
    if (const AnalyticsValue* value = table.Find("bannerSeconds"))
    {
        if (value->kind != AnalyticsValue::Kind::Double || !(value->number >= 0.0) || value->number > 86400.0)
        {
            error = "\"bannerSeconds\" expects seconds from 0";
            return nullptr;
        }
        settings->bannerSeconds = static_cast<float>(value->number);
    }
    if (const AnalyticsValue* value = table.Find("bannerPosition"))
    {
        if (value->kind != AnalyticsValue::Kind::List || value->list == nullptr || value->list->size() != 2 ||
            (*value->list)[0].kind != AnalyticsValue::Kind::Double || (*value->list)[1].kind != AnalyticsValue::Kind::Double)
        {
            error = "\"bannerPosition\" expects two numbers";
            return nullptr;
        }
        settings->bannerPosition[0] = static_cast<float>((*value->list)[0].number);
        settings->bannerPosition[1] = static_cast<float>((*value->list)[1].number);
    }
    if (const AnalyticsValue* value = table.Find("bannerEventTriggers"))
    {
        const char* kTriggersError = "\"bannerEventTriggers\" expects a list of {\"eventClass\": 0 or 1, \"eventId\": text}";
        if (value->kind != AnalyticsValue::Kind::List || value->list == nullptr)
        {
            error = kTriggersError;
            return nullptr;
        }
        for (const AnalyticsValue& item : *value->list)
        {
            const AnalyticsValue* eventClass = item.kind == AnalyticsValue::Kind::Table && item.table != nullptr
                                                   ? item.table->Find("eventClass")
                                                   : nullptr;
            const AnalyticsValue* eventId =
                item.kind == AnalyticsValue::Kind::Table && item.table != nullptr ? item.table->Find("eventId") : nullptr;
            if (eventClass == nullptr || eventId == nullptr || !isWhole(eventClass) ||
                eventId->kind != AnalyticsValue::Kind::Text)
            {
                error = kTriggersError;
                return nullptr;
            }
            settings->bannerEventTriggers.push_back({static_cast<int>(eventClass->number), eventId->text});
        }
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
