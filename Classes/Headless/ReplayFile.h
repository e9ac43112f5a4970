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
// written as PNG). Frames never go backwards.
//
// Input events carry their own keys:
//   {"frame": 3, "event": "touch", "id": 1, "phase": "began", "x": 160, "y": 240}
//       (root-view points from the top left; phases "began", "moved",
//       "stationary", "ended", "cancelled"; the id follows one finger)
//   {"frame": 3, "event": "accelerometer", "x": 0.1, "y": -0.9, "z": 0.2}
//   {"frame": 3, "event": "controllerConnect", "profile": "extended", "vendor": "Acme", "wired": false}
//       (profile "extended", "basic" or "none"; every key optional)
//   {"frame": 3, "event": "controllerElement", "controller": 0, "element": "buttonA", "value": 1}
//   {"frame": 3, "event": "controllerPause", "controller": 0}
//   {"frame": 3, "event": "controllerDisconnect", "controller": 0}
//   {"frame": 3, "event": "keyboardText", "text": "typed"}
//   {"frame": 3, "event": "keyboardDone"}, {"frame": 3, "event": "keyboardCancel"}
//   {"frame": 3, "event": "key", "key": "space", "down": true}
//       (a key of the input manager's key table by its name, pressed or released)
//
// "adsFill" and "adsNoFill" make the local ad service answer later ad
// requests with an ad or with an error.
//
// Where the recording started, as the file's first event at frame 0:
//   {"frame": 0, "event": "recordingStart", "from": "launch"}
//       ("launch": from the program's start, the intro the game opens with
//       included; "title": from the title scene's first frame, which is
//       also what a file without the line was recorded from)
//
// The file comes from outside: every line is checked before it is used, and a bad line (not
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
    // Input.
    kTouch,
    kAccelerometer,
    kControllerConnect,
    kControllerDisconnect,
    kControllerElement,
    kControllerPause,
    kKeyboardText,
    kKeyboardDone,
    kKeyboardCancel,
    kKey,
    // The mouse of a desk: where it is (screen pixels, from the top left)
    // and, when a button changed, which and whether it went down.
    kMouse,
    // The local ad service's answers from then on: ads, or errors.
    kAdsFill,
    kAdsNoFill,
    // Where the recording started (read into ReplayFile::m_Start, never
    // dispatched).
    kRecordingStart,
};

// Where a replay's recording started: the run starts there too.
enum class ReplayStart : int32_t
{
    kTitle,  // the title scene's first frame: the scenes before it are not played
    kLaunch, // the program's start, as a launch plays it
};

// What an input event carries besides its kind.
struct ReplayInput
{
    int64_t m_Index = 0; // the touch's id, the controller's index or the key's code
    int32_t m_Phase = 0; // a touch phase (0 began .. 4 cancelled)
    double m_X = 0.0;    // touch location, acceleration or an element's value (x)
    double m_Y = 0.0;
    double m_Z = 0.0;
    int32_t m_Element = 0;
    int32_t m_Profile = 2; // 0 none, 1 basic, 2 extended
    bool m_Wired = false; // a controller's cable, or a key held down
    std::string m_Text; // typed text or a controller's vendor
};

struct ReplayEvent
{
    int64_t m_Frame = 0;
    ReplayEventKind m_Kind = ReplayEventKind::kFocusLost;
    ReplayInput m_Input;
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
    ReplayStart m_Start = ReplayStart::kTitle;
};

// Reads replay text; the problems list what was skipped.
ReplayFile ParseReplayText(std::string_view text);
// Reads a replay file and reports each problem through the log as
// "Replay file <path>, line <n>: <reason>"; false when the file cannot be read at all.
bool LoadReplayFile(const std::string& path, ReplayFile& replay);
const char* ReplayEventName(ReplayEventKind kind);
} // namespace Nuvra
