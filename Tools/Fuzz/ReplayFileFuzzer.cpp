// Fuzz target: read the input as a headless run's replay file. Any input
// must end in events and a list of skipped lines, never in a crash, an
// out-of-bounds access or undefined behaviour; and what the reader kept
// must be a run the shell can follow: frames in range and never going
// backwards, skipped lines numbered in order within the text.

#include "Classes/Headless/ReplayFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayFile replay = ParseReplayText(text);

    int64_t previousFrame = 0;
    for (const ReplayEvent& event : replay.m_Events)
    {
        if (event.m_Frame < previousFrame || event.m_Frame > kMaxReplayFrame)
        {
            std::fprintf(stderr, "replay event at frame %lld after frame %lld\n", static_cast<long long>(event.m_Frame),
                         static_cast<long long>(previousFrame));
            std::abort();
        }
        previousFrame = event.m_Frame;
    }
    const int64_t lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    int32_t previousLine = 0;
    for (const ReplayProblem& problem : replay.m_Problems)
    {
        if (problem.m_Line <= previousLine || problem.m_Line > lines || problem.m_Reason.empty())
        {
            std::fprintf(stderr, "replay problem on line %d after line %d\n", problem.m_Line, previousLine);
            std::abort();
        }
        previousLine = problem.m_Line;
    }
    return 0;
}
