#pragma once
// The 38 parameter keys of analytics events, by index: every builder and
// the submitter look a key up here. The indexes are fixed; the texts are
// the collector's field names.
//
//   table->Set(AnalyticsParameterKeys::Get(AnalyticsParameterKeys::kEventId), AnalyticsValue::Text(id));

#include <string_view>

namespace Game
{
class AnalyticsParameterKeys
{
public:
    static constexpr int kCount = 38;
    static constexpr int kUserId = 0;
    static constexpr int kSessionId = 1;
    static constexpr int kEventId = 5;
    static constexpr int kValue = 6;
    static constexpr int kArea = 7;
    static constexpr int kMessage = 12;
    static constexpr int kCurrency = 13;
    static constexpr int kAmount = 14;
    static constexpr int kBuild = 16;
    static constexpr int kGender = 17;
    static constexpr int kBirthYear = 18;
    static constexpr int kFriendCount = 21;
    static constexpr int kFirstAttribute = 22;
    static constexpr int kSeverity = 36;
    static constexpr int kLastAttribute = 37;

    // The key text of an index; an index outside 0-37 is a programming
    // error and answers the empty text (the caller's table then gains no
    // meaningful key, which tests catch).
    static std::string_view Get(int index);
};
} // namespace Game
