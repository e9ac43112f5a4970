#include "Game/Analytics/Client/AnalyticsEvents.h"

#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"

#include <vector>

namespace Game
{
namespace
{
using Keys = AnalyticsParameterKeys;

void SetText(AnalyticsTable& table, int key, std::string text)
{
    table.Set(Keys::Get(key), AnalyticsValue::Text(std::move(text)));
}

std::string ResolveArea()
{
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (settings != nullptr && !settings->customArea.empty())
        return settings->customArea;
    return GetAnalyticsPlatform().GetActiveSceneName();
}
} // namespace

int UserAttributeSlot(int keyIndex)
{
    if (keyIndex >= Keys::kFirstAttribute && keyIndex <= 35)
        return keyIndex - Keys::kFirstAttribute;
    return keyIndex == Keys::kLastAttribute ? AnalyticsUserEvents::kAttributeCount - 1 : -1;
}

void AnalyticsDesignEvents::NewEvent(const std::string& eventId, std::optional<float> value)
{
    AnalyticsTablePtr table = MakeAnalyticsTable();
    SetText(*table, Keys::kEventId, eventId);
    SetText(*table, Keys::kArea, ResolveArea());
    if (value)
        SetText(*table, Keys::kValue, FloatToText(*value));
    AnalyticsQueue::Enqueue(table, AnalyticsCategory::Design);
    AnalyticsSdk::NotifyEvent(2, 0, eventId);
}

void AnalyticsPurchaseEvents::NewEvent(const std::string& itemId, const std::string& currency, int amount)
{
    AnalyticsTablePtr table = MakeAnalyticsTable();
    SetText(*table, Keys::kEventId, itemId);
    SetText(*table, Keys::kCurrency, currency);
    SetText(*table, Keys::kAmount, std::to_string(amount));
    SetText(*table, Keys::kArea, ResolveArea());
    AnalyticsQueue::Enqueue(table, AnalyticsCategory::Purchase);
    AnalyticsSdk::NotifyEvent(2, 1, itemId);
}

void AnalyticsErrorEvents::NewEvent(ErrorSeverity severity, const std::string& message)
{
    AnalyticsTablePtr table = MakeAnalyticsTable();
    SetText(*table, Keys::kSeverity, std::string(SeverityName(severity)));
    SetText(*table, Keys::kMessage, message);
    SetText(*table, Keys::kArea, ResolveArea());
    AnalyticsQueue::Enqueue(table, AnalyticsCategory::Error);
}

AnalyticsTablePtr AnalyticsErrorEvents::BuildParameters(ErrorSeverity severity, const std::string& message,
                                                        const std::string& detail)
{
    std::string text = message;
    if (!detail.empty())
        text += std::string(kDetailSeparator) + detail;
    AnalyticsTablePtr table = MakeAnalyticsTable();
    SetText(*table, Keys::kSeverity, std::string(SeverityName(severity)));
    SetText(*table, Keys::kMessage, std::move(text));
    SetText(*table, Keys::kArea, ResolveArea());
    return table;
}

void AnalyticsUserEvents::NewEvent(int gender, std::optional<int> birthYear, std::optional<int> friendCount,
                                   const Attributes& attributes)
{
    AnalyticsTablePtr table = MakeAnalyticsTable();
    if (gender == 1)
        table->Set(Keys::Get(Keys::kGender), AnalyticsValue::Char('M'));
    else if (gender == 2)
        table->Set(Keys::Get(Keys::kGender), AnalyticsValue::Char('F'));
    if (birthYear)
        SetText(*table, Keys::kBirthYear, std::to_string(*birthYear));
    if (friendCount)
        SetText(*table, Keys::kFriendCount, std::to_string(*friendCount));
    for (int key = Keys::kFirstAttribute; key <= Keys::kLastAttribute; ++key)
    {
        const int slot = UserAttributeSlot(key);
        if (slot >= 0 && attributes[static_cast<size_t>(slot)])
            SetText(*table, key, *attributes[static_cast<size_t>(slot)]);
    }
    if (table->Count() == 0)
    {
        AnalyticsSdk::LogWarning("Analytics: a user event needs at least one value; nothing was queued.");
        return;
    }
    AnalyticsQueue::Enqueue(table, AnalyticsCategory::User);
}

bool AnalyticsUserEvents::SendStartUserEvent(const AnalyticsSettings& settings)
{
    AnalyticsPlatform& platform = GetAnalyticsPlatform();
    const std::string model = platform.GetDeviceModel();
    const std::string os = platform.GetOperatingSystem();
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= os.size())
    {
        const size_t space = os.find(' ', start);
        const size_t end = space == std::string::npos ? os.size() : space;
        words.push_back(os.substr(start, end - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    // The version is the third word; an operating system text of fewer
    // words leaves both version texts empty rather than failing.
    std::string major;
    std::string full;
    if (words.size() >= 3 && !words[2].empty())
    {
        major = std::string(kOsPrefix) + words[2].substr(0, 1);
        full = std::string(kOsPrefix) + words[2];
    }
    const std::optional<std::string> vendor = platform.QueryVendorId();
    if (!vendor || vendor->empty())
        return false;
    Attributes attributes;
    auto set = [&](int key, std::string text) { attributes[static_cast<size_t>(UserAttributeSlot(key))] = std::move(text); };
    if (vendor->rfind(kVendorPrefix, 0) != 0)
        set(22, *vendor);
    set(24, kPlatformText);
    if (settings.sendDeviceInfo)
    {
        set(25, model);
        set(26, major);
        set(27, full);
    }
    set(28, std::string(kClientVersionPrefix) + AnalyticsSettings::clientVersion);
    NewEvent(0, std::nullopt, std::nullopt, attributes);
    return true;
}
} // namespace Game
