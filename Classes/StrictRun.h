#pragma once
// The strict run of a player program: every error, assert and exception
// entry of the engine's log is counted, and the warning of a script
// component whose class is missing, except the start-up look-ups of engine
// classes not built yet that a known list names, so a smoke run fails on
// anything new (a game class missing above all).
//
//   StrictRun strict(LoadStartupGaps(bundle + "/startup-class-gaps.txt"));
//   strict.Start();                 // registers with the log callbacks
//   ... the run ...
//   const int counted = strict.Finish();   // prints the tallies and the gaps no longer logged

#include "Runtime/Core/Logging/LogAssert.h"

#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
// The listed lines of a gap file: one log message a line; empty lines and
// lines starting with '#' are skipped. A missing file is an empty list.
std::set<std::string> LoadStartupGaps(const std::string& path);

// Whether a message is a start-up class look-up that may be forgiven: an
// "Unable to find type" or "Unable to find method" line naming the engine's
// image or the core library's.
bool IsForgivableStartupGap(const std::string& message);
// Whether a warning is a content error a strict run counts: a script
// component whose class the program lacks, or an animator parameter the
// controller lacks. Other warnings are listed and tallied, not counted.
bool IsContentWarning(const char* message);

class StrictRun
{
public:
    explicit StrictRun(std::set<std::string> gaps);
    ~StrictRun();
    StrictRun(const StrictRun&) = delete;
    StrictRun& operator=(const StrictRun&) = delete;

    void Start();
    // Stops counting, prints the counted entries' tally and the listed gaps
    // that were not logged; answers how many entries counted.
    int Finish();

private:
    static void OnLogMessage(const char* message, const char* stackTrace, LogType type, bool isMainThread);
    void Record(const char* message, LogType type);
    static std::string FirstLine(const char* message);

    std::set<std::string> m_Gaps;
    std::set<std::string> m_GapsSeen;
    std::vector<std::string> m_Counted;
    std::vector<std::string> m_Warnings;
    bool m_Started = false;
};
} // namespace Nuvra
