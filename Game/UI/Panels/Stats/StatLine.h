#pragma once
// StatLine: a statistics line of the records screen. It shows what a
// SummedStatLabel shows, or instead one of the two run records (the best
// times) or the play time, each as h, mm and ss with the separator text.
// Times are integer milliseconds; a best time at or above the no-record
// mark has no time at all.
//
//   StatLine::FormatPlayTime(5400000, ":");   // "1:30:00"

#include "Game/UI/Panels/Stats/SummedStatLabel.h"

#include <cstdint>
#include <string>

namespace Game
{
class StatLine : public SummedStatLabel
{
    VORPEX_CLASS(StatLine, SummedStatLabel)
public:
    // The stored best time of a profile that never finished a run.
    static constexpr int64_t kNoRecordMs = 6039999;
    static constexpr int64_t kLargestRecordMs = 1000000000;
    static constexpr const char* kFirstRecordStat = "bestRunTimeMs";
    static constexpr const char* kSecondRecordStat = "bestRunTimeHardMs";
    static constexpr const char* kFirstRecordTitleKey = "stat_title_best_time";
    static constexpr const char* kSecondRecordTitleKey = "stat_title_best_time_hard";
    static constexpr double kMsPerHour = 3600000.0;
    static constexpr const char* kPlayTimeTitleKey = "stat_title_play_time";
    // Filled with the character index.
    static constexpr const char* kCharacterPlayTimeKeyPrefix = "stat_title_play_time_";
    static constexpr const char* kSeparatorKey = "results_time_separator";
    static constexpr const char* kNoTimeKey = "results_no_time";

    void Refresh() override;
    void ShowFirstRecord();
    void ShowSecondRecord();
    void ShowPlayTime();

    // Whether a stored best time is a real record.
    static bool IsRecordTime(int64_t ms) { return ms != kNoRecordMs && ms <= kLargestRecordMs && ms >= 0; }
    // Whole seconds (half to even), then h, mm and ss.
    static std::string FormatRecordTime(int64_t ms, const std::string& separator);
    // The seconds are cut, never rounded up: a remainder of 59.99 s stays
    // in its minute.
    static std::string FormatPlayTime(int64_t ms, const std::string& separator);
    static std::string Format(int64_t hours, int64_t minutes, int64_t seconds, const std::string& separator);
    // The record label's text: the time, or the no-time text.
    static std::string RecordText(int64_t ms, const std::string& separator, const std::string& noTime);

    // Serialized, after the summed label's fields.
    bool showFirstRecord;
    bool showSecondRecord;
    bool showPlayTime;

private:
    void ShowRecord(const char* stat, const char* title);
};
} // namespace Game
