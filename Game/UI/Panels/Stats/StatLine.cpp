/*
 * Fills the inherited title and value labels with one of four displays, chosen by Refresh from the
 * serialized flags. Both records go through ShowRecord and RecordText, which decides between a
 * time and the no-time text; play time takes its own path from hours to milliseconds. The two
 * paths round differently but meet in Format, which joins the parts with the localised separator.
 */
#include "Game/UI/Panels/Stats/StatLine.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

std::string Localised(const std::string& key) { return MenuSupport::Utf8(Localization::Get(NewString(key.c_str()))); }

void Write(UILabel* label, const std::string& text)
{
    if (Obj<UILabel>(label))
        label->SetText(NewString(text.c_str()));
}
} // namespace

void StatLine::Refresh()
{
    // The flags are tested in this order, so with several set the first one wins. Only the summed
    // fallback looks at showValue, rawTitle and statIds.
    if (showFirstRecord)
        ShowFirstRecord();
    else if (showSecondRecord)
        ShowSecondRecord();
    else if (showPlayTime)
        ShowPlayTime();
    else
        SummedStatLabel::Refresh();
}

std::string StatLine::RecordText(int64_t ms, const std::string& separator, const std::string& noTime)
{
    return IsRecordTime(ms) ? FormatRecordTime(ms, separator) : noTime;
}

void StatLine::ShowRecord(const char* stat, const char* title)
{
    Write(titleLabel, Localised(title));
    System::String* id = NewString(stat);
    // A profile without the statistic has no record yet.
    const int64_t ms = ProgressTracker::HasStat(id) ? ProgressTracker::GetStatValue(id, 0, -1) : kNoRecordMs;
    // A stored zero or negative value is turned into the no-record mark first, because
    // IsRecordTime would accept 0 and show it as a time of zero.
    Write(valueLabel, RecordText(ms > 0 ? ms : kNoRecordMs, Localised(kSeparatorKey), Localised(kNoTimeKey)));
}

void StatLine::ShowFirstRecord() { ShowRecord(kFirstRecordStat, kFirstRecordTitleKey); }

void StatLine::ShowSecondRecord() { ShowRecord(kSecondRecordStat, kSecondRecordTitleKey); }

void StatLine::ShowPlayTime()
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    // The tracker counts play time in hours (the floor state adds the hours
    // of each stretch it measures).
    float hours = 0.0f;
    if (characterIndex < 0)
    {
        Write(titleLabel, Localised(kPlayTimeTitleKey));
        hours = Obj<ProgressTracker>(tracker) ? tracker->totalPlayTime : 0.0f;
    }
    else
    {
        Write(titleLabel, Localised(kCharacterPlayTimeKeyPrefix + std::to_string(characterIndex)));
        // A missing tracker, a missing map or a character without an entry leaves 0 hours, which
        // is shown as a zero time and not as the no-time text.
        if (Obj<ProgressTracker>(tracker) && tracker->characterPlayTime != nullptr)
            hours = tracker->characterPlayTime->GetValueOrDefault(characterIndex, 0.0f);
    }
    // The product is taken in double, since a float can't hold each whole millisecond above
    // 16,777,216, about 4.7 hours. For example, 1.5 hours gives 5,400,000 ms.
    Write(valueLabel, FormatPlayTime(static_cast<int64_t>(std::floor(static_cast<double>(hours) * kMsPerHour)),
                                     Localised(kSeparatorKey)));
}

std::string StatLine::Format(int64_t hours, int64_t minutes, int64_t seconds, const std::string& separator)
{
    // Two digits and the terminator fit easily because callers pass minutes and seconds already
    // reduced modulo 60. Hours are neither padded nor wrapped, so 100 hours stay "100".
    char mm[8];
    char ss[8];
    std::snprintf(mm, sizeof mm, "%02lld", static_cast<long long>(minutes));
    std::snprintf(ss, sizeof ss, "%02lld", static_cast<long long>(seconds));
    return std::to_string(hours) + separator + mm + separator + ss;
}

std::string StatLine::FormatRecordTime(int64_t ms, const std::string& separator)
{
    if (ms < 0)
        ms = 0;
    int64_t seconds = ms / 1000;
    const int64_t rest = ms % 1000;
    // Rounding comes before the split so that it can carry: 59,999 ms becomes 60 s and shows as
    // 0:01:00. On an exact half only an odd second moves up: 1,500 ms and 2,500 ms both give 2 s.
    if (rest > 500 || (rest == 500 && (seconds % 2) != 0))
        ++seconds;
    return Format(seconds / 3600, (seconds / 60) % 60, seconds % 60, separator);
}

std::string StatLine::FormatPlayTime(int64_t ms, const std::string& separator)
{
    // A negative time would give negative minutes and seconds from the divisions below.
    if (ms < 0)
        ms = 0;
    const int64_t seconds = ms / 1000;
    return Format(seconds / 3600, (seconds / 60) % 60, seconds % 60, separator);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatLine, "Game", "StatLine", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(showFirstRecord, kFieldPublic)
    VORPEX_FIELD(showSecondRecord, kFieldPublic)
    VORPEX_FIELD(showPlayTime, kFieldPublic)
VORPEX_END_CLASS()
