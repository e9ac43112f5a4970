#pragma once
// The replay file: timed application events for a headless run, one JSON
// object per line with the display-link frame before which it happens.
//
//   {"frame": 90, "event": "focusLost"}
//   {"frame": 120, "event": "focusGained"}
//
// Events: "focusLost", "focusGained", "background", "foreground",
// "memoryWarning", "terminate"; "screenConnect" and "screenDisconnect" (the
// configured second screen comes and goes), "pngFrame" (the frame is
// written as PNG). Frames never go backwards. The file comes
// from outside: every line is checked before it is used, and a bad line (not
// a JSON object, an unknown event or key, a frame that is not a whole
// number in range or that goes backwards) is reported with its line number
// and skipped; reading never fails the run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvra
{
enum class ReplayEventKind : int32_t
{
    kFocusLost,
    kFocusGained,
    kBackground,
    kForeground,
    kMemoryWarning,
    kTerminate,
    // The second screen and frame capture.
    kScreenConnect,
    kScreenDisconnect,
    kPngFrame,
};

struct ReplayEvent
{
    int64_t m_Frame = 0;
    ReplayEventKind m_Kind = ReplayEventKind::kFocusLost;
};

struct ReplayProblem
{
    int32_t m_Line = 0; // 1-based
    std::string m_Reason;
};

inline constexpr int64_t kMaxReplayFrame = 1000000000;
inline constexpr size_t kMaxReplayLineLength = 4096;
inline constexpr size_t kMaxReplayFileSize = 16 * 1024 * 1024;

struct ReplayFile
{
    std::vector<ReplayEvent> m_Events; // in file order, frames non-decreasing
    std::vector<ReplayProblem> m_Problems;
};

// Reads replay text; the problems list what was skipped.
ReplayFile ParseReplayText(std::string_view text);
// Reads a replay file and reports each problem through the log as
// "Replay file <path>, line <n>: <reason>"; false when the file cannot be read at all.
bool LoadReplayFile(const std::string& path, ReplayFile& replay);
const char* ReplayEventName(ReplayEventKind kind);
} // namespace Nuvra
