/*
 * Reads a replay, a text with one JSON object a line, into a list of events ordered by frame.
 * Loading checks and reads the file and hands its text to the parser, which splits it into lines;
 * for each line the frame, the event name, the permitted keys and then the event's own values are
 * checked in that order. A refused line becomes a problem with its line number and the reading
 * goes on, so one bad line does not cost the others. Two tables hold the event names and their
 * keys, and no state outlives a call.
 */
#include "Classes/Headless/ReplayFile.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/ControllerElements.h"
#include "Runtime/Player/KeyNames.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
struct EventName
{
    // The spelling in the file, compared exactly, so case matters.
    const char* m_Name;
    ReplayEventKind m_Kind;
};
// Searched both ways: ParseReplayLine goes from name to kind and ReplayEventName from kind to
// name. A kind without a row here cannot be read from a replay.
constexpr EventName kEventNames[] = {
    {"focusLost", ReplayEventKind::kFocusLost},         {"focusGained", ReplayEventKind::kFocusGained},
    {"background", ReplayEventKind::kBackground},       {"foreground", ReplayEventKind::kForeground},
    {"memoryWarning", ReplayEventKind::kMemoryWarning}, {"terminate", ReplayEventKind::kTerminate},
    {"screenConnect", ReplayEventKind::kScreenConnect}, {"screenDisconnect", ReplayEventKind::kScreenDisconnect},
    {"pngFrame", ReplayEventKind::kPngFrame},
    {"touch", ReplayEventKind::kTouch},
    {"accelerometer", ReplayEventKind::kAccelerometer},
    {"controllerConnect", ReplayEventKind::kControllerConnect},
    {"controllerDisconnect", ReplayEventKind::kControllerDisconnect},
    {"controllerElement", ReplayEventKind::kControllerElement},
    {"controllerPause", ReplayEventKind::kControllerPause},
    {"keyboardText", ReplayEventKind::kKeyboardText},
    {"keyboardDone", ReplayEventKind::kKeyboardDone},
    {"keyboardCancel", ReplayEventKind::kKeyboardCancel},
    {"key", ReplayEventKind::kKey},
    {"mouse", ReplayEventKind::kMouse},
    {"adsFill", ReplayEventKind::kAdsFill},
    {"adsNoFill", ReplayEventKind::kAdsNoFill},
    {"recordingStart", ReplayEventKind::kRecordingStart},
};

// Input events' keys beyond "frame" and "event".
struct InputKeys
{
    ReplayEventKind m_Kind;
    // Places left over are null, as the last two are for kKey, and IsKeyOf steps over them.
    const char* m_Keys[4];
};
// A key listed here is permitted, not required; ParseInputFields decides what must be present.
// Kinds without a row, such as kFocusLost, take nothing beyond the two common keys. A new input
// event needs a row in both tables and a case in ParseInputFields.
constexpr InputKeys kInputKeys[] = {
    {ReplayEventKind::kTouch, {"id", "phase", "x", "y"}},
    {ReplayEventKind::kAccelerometer, {"x", "y", "z"}},
    {ReplayEventKind::kControllerConnect, {"profile", "vendor", "wired"}},
    {ReplayEventKind::kControllerDisconnect, {"controller"}},
    {ReplayEventKind::kControllerElement, {"controller", "element", "value"}},
    {ReplayEventKind::kControllerPause, {"controller"}},
    {ReplayEventKind::kKeyboardText, {"text"}},
    {ReplayEventKind::kKey, {"key", "down"}},
    {ReplayEventKind::kMouse, {"x", "y", "button", "down"}},
    {ReplayEventKind::kRecordingStart, {"from"}},
};

// The code of a named key in the key table (0: no such key). The table is
// read directly: the replay is read before the engine builds its name map.
int32_t FindKeyCode(const std::string& name)
{
    // Starts at 1 because 0 is the answer for no match. An empty name skips the search, so it
    // cannot match a code whose name is empty.
    for (int32_t code = 1; code < kKeyCodeCount && !name.empty(); ++code)
        if (name == KeyCodeToName(code))
            return code;
    return 0;
}

bool IsKeyOf(ReplayEventKind kind, const std::string& key)
{
    if (key == "frame" || key == "event")
        return true;
    for (const InputKeys& keys : kInputKeys)
    {
        // A key is looked up under its own kind: "value" passes for kControllerElement and is
        // refused for kTouch.
        if (keys.m_Kind != kind)
            continue;
        for (const char* known : keys.m_Keys)
            if (known != nullptr && key == known)
                return true;
    }
    return false;
}

bool ReadNumber(const nlohmann::json& object, const char* key, double low, double high, double& value,
                std::string& reason)
{
    const auto item = object.find(key);
    // The type is tested before the value is taken, since get<double>() throws on a text or an
    // object. Both bounds are included, and a missing key gives the same reason as a wrong one.
    if (item == object.end() || !item->is_number() || !std::isfinite(item->get<double>()) ||
        item->get<double>() < low || item->get<double>() > high)
    {
        char range[64];
        std::snprintf(range, sizeof(range), " is not a number from %.10g to %.10g", low, high);
        reason = std::string("\"") + key + "\"" + range;
        return false;
    }
    // Written on success alone, so a refused number leaves the caller's value as it was.
    value = item->get<double>();
    return true;
}

bool ReadWhole(const nlohmann::json& object, const char* key, int64_t low, int64_t high, int64_t& value,
               std::string& reason)
{
    double number = 0.0;
    // Judged by value, not by spelling: 3.0 is taken as 3, while 2.5 passes ReadNumber and fails
    // the floor test. The reason is written again here so that it speaks of a whole number in both
    // cases. The bounds pass through double, so they should stay within 2^53, where whole numbers
    // are exact.
    if (!ReadNumber(object, key, static_cast<double>(low), static_cast<double>(high), number, reason) ||
        number != std::floor(number))
    {
        reason = std::string("\"") + key + "\" is not a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high);
        return false;
    }
    value = static_cast<int64_t>(number);
    return true;
}

// The input event's own keys; the reason is set when one is missing or wrong.
bool ParseInputFields(const nlohmann::json& object, ReplayEventKind kind, ReplayInput& input, std::string& reason)
{
    constexpr double kLargestCoordinate = 1.0e6;
    constexpr int64_t kLargestIndex = 1000000;
    // ReplayInput's fields are shared between kinds, so their meaning depends on the kind: m_Index
    // holds a touch id, a controller index, a key code or a recording start, and m_Wired also
    // holds whether a key or button is down.
    switch (kind)
    {
    case ReplayEventKind::kTouch:
    {
        static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        const auto phase = object.find("phase");
        // Stays -1 when "phase" is missing, is not a text or matches no name, so one test below
        // covers the three cases. A match stores the place in kPhases: "ended" gives 3.
        input.m_Phase = -1;
        for (int32_t index = 0; index < 5 && phase != object.end() && phase->is_string(); ++index)
            if (phase->get_ref<const std::string&>() == kPhases[index])
                input.m_Phase = index;
        if (input.m_Phase < 0)
        {
            reason = "\"phase\" is not one of began, moved, stationary, ended, cancelled";
            return false;
        }
        // Each && chain stops at the first refusal, so the reason names the first bad key and a
        // later check cannot overwrite it.
        return ReadWhole(object, "id", 1, kLargestIndex, input.m_Index, reason) &&
               ReadNumber(object, "x", -kLargestCoordinate, kLargestCoordinate, input.m_X, reason) &&
               ReadNumber(object, "y", -kLargestCoordinate, kLargestCoordinate, input.m_Y, reason);
    }
    case ReplayEventKind::kAccelerometer:
        return ReadNumber(object, "x", -100.0, 100.0, input.m_X, reason) &&
               ReadNumber(object, "y", -100.0, 100.0, input.m_Y, reason) &&
               ReadNumber(object, "z", -100.0, 100.0, input.m_Z, reason);
    case ReplayEventKind::kControllerConnect:
    {
        const auto profile = object.find("profile");
        // The three keys of this event are optional. Without "profile", m_Profile keeps the value
        // the input came with; a value that is not a text becomes an empty name and is refused
        // like an unknown one.
        if (profile != object.end())
        {
            const std::string name = profile->is_string() ? profile->get<std::string>() : std::string();
            input.m_Profile = name == "none" ? 0 : name == "basic" ? 1 : name == "extended" ? 2 : -1;
            if (input.m_Profile < 0)
            {
                reason = "\"profile\" is not one of extended, basic, none";
                return false;
            }
        }
        const auto vendor = object.find("vendor");
        if (vendor != object.end() && !vendor->is_string())
        {
            reason = "\"vendor\" is not a text";
            return false;
        }
        // A missing "vendor" becomes an empty text.
        input.m_Text = vendor != object.end() ? vendor->get<std::string>() : std::string();
        const auto wired = object.find("wired");
        if (wired != object.end() && !wired->is_boolean())
        {
            reason = "\"wired\" is not true or false";
            return false;
        }
        // Without "wired" the controller counts as not wired; && keeps the end iterator from being
        // read.
        input.m_Wired = wired != object.end() && wired->get<bool>();
        return true;
    }
    case ReplayEventKind::kControllerElement:
    {
        const auto element = object.find("element");
        // A missing or non-text "element" takes the same negative answer as a refused name, so the
        // lookup is given a real text.
        input.m_Element = element != object.end() && element->is_string()
                              ? ControllerElementFromName(element->get_ref<const std::string&>().c_str())
                              : -1;
        if (input.m_Element < 0)
        {
            reason = "\"element\" is not a controller element";
            return false;
        }
        // The element's value travels in m_X, from -1 to 1 for every element.
        return ReadWhole(object, "controller", 0, kLargestIndex, input.m_Index, reason) &&
               ReadNumber(object, "value", -1.0, 1.0, input.m_X, reason);
    }
    case ReplayEventKind::kControllerDisconnect:
    case ReplayEventKind::kControllerPause:
        return ReadWhole(object, "controller", 0, kLargestIndex, input.m_Index, reason);
    case ReplayEventKind::kKeyboardText:
    {
        const auto text = object.find("text");
        if (text == object.end() || !text->is_string())
        {
            reason = "\"text\" is not a text";
            return false;
        }
        input.m_Text = text->get<std::string>();
        return true;
    }
    case ReplayEventKind::kKey:
    {
        const auto key = object.find("key");
        // 0 stands for a missing key, a value that is not a text and an unknown name alike.
        input.m_Index = key != object.end() && key->is_string() ? FindKeyCode(key->get<std::string>()) : 0;
        if (input.m_Index == 0)
        {
            reason = "\"key\" is not a key name";
            return false;
        }
        const auto down = object.find("down");
        if (down == object.end() || !down->is_boolean())
        {
            reason = "\"down\" is not true or false";
            return false;
        }
        // For a key, m_Wired means pressed; false is the release.
        input.m_Wired = down->get<bool>();
        return true;
    }
    case ReplayEventKind::kMouse:
    {
        // A move has neither "button" nor "down"; a press or release has both.
        input.m_Element = -1;
        input.m_Wired = false;
        const auto down = object.find("down");
        // Refused when exactly one of the two is present, so from here on testing "down" alone
        // tells a press or release from a move.
        if (object.contains("button") != (down != object.end()))
        {
            reason = "\"button\" and \"down\" go together";
            return false;
        }
        if (down != object.end())
        {
            int64_t button = 0;
            if (!ReadWhole(object, "button", 0, 6, button, reason))
                return false;
            if (!down->is_boolean())
            {
                reason = "\"down\" is not true or false";
                return false;
            }
            // A move leaves -1 here, which no button can be, since ReadWhole accepts 0 to 6.
            input.m_Element = static_cast<int32_t>(button);
            input.m_Wired = down->get<bool>();
        }
        return ReadNumber(object, "x", -kLargestCoordinate, kLargestCoordinate, input.m_X, reason) &&
               ReadNumber(object, "y", -kLargestCoordinate, kLargestCoordinate, input.m_Y, reason);
    }
    case ReplayEventKind::kRecordingStart:
    {
        const auto from = object.find("from");
        const std::string name = from != object.end() && from->is_string() ? from->get<std::string>() : std::string();
        if (name != "launch" && name != "title")
        {
            reason = "\"from\" is not one of launch, title";
            return false;
        }
        // The start travels as a number in m_Index; ParseReplayText casts it back to ReplayStart,
        // so the two places have to agree.
        input.m_Index = name == "launch" ? static_cast<int64_t>(ReplayStart::kLaunch)
                                         : static_cast<int64_t>(ReplayStart::kTitle);
        return true;
    }
    default:
        // Kinds without values of their own succeed here; IsKeyOf has already refused extra keys.
        return true;
    }
}

bool IsBlank(std::string_view line)
{
    // The carriage return counts as blank, so an empty line in a file with CRLF line ends is
    // skipped and not reported.
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// One line's event; the reason is set when the line is refused.
bool ParseReplayLine(std::string_view line, int64_t previousFrame, ReplayEvent& event, std::string& reason)
{
    // Measured before parsing, so an overlong line costs no JSON work.
    if (line.size() > kMaxReplayLineLength)
    {
        reason = "line longer than " + std::to_string(kMaxReplayLineLength) + " bytes";
        return false;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value and is
    // refused below like any other bad line.
    const nlohmann::json object = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
    {
        reason = "not a JSON object";
        return false;
    }
    const auto frame = object.find("frame");
    if (frame == object.end())
    {
        reason = "no \"frame\"";
        return false;
    }
    int64_t frameNumber = -1;
    // Unsigned is tested first because is_number_integer() is also true for unsigned values.
    // Comparing as uint64_t before the cast keeps a number above the int64_t range from turning
    // into another frame.
    if (frame->is_number_unsigned())
    {
        const uint64_t value = frame->get<uint64_t>();
        frameNumber = value <= static_cast<uint64_t>(kMaxReplayFrame) ? static_cast<int64_t>(value) : -1;
    }
    else if (frame->is_number_integer())
    {
        // Signed values end up here; a negative one is refused by the range test below.
        frameNumber = frame->get<int64_t>();
    }
    else if (frame->is_number_float())
    {
        const double value = frame->get<double>();
        // 30.0 is frame 30, while 30.5 leaves frameNumber at -1 and is refused below. The range is
        // tested before the cast, because converting a double that does not fit in int64_t is
        // undefined.
        if (std::isfinite(value) && value == std::floor(value) && value >= 0.0 &&
            value <= static_cast<double>(kMaxReplayFrame))
            frameNumber = static_cast<int64_t>(value);
    }
    else
    {
        reason = "\"frame\" is not a number";
        return false;
    }
    if (frameNumber < 0 || frameNumber > kMaxReplayFrame)
    {
        reason = "\"frame\" is not a whole number from 0 to " + std::to_string(kMaxReplayFrame);
        return false;
    }
    // Equal frames pass, so several events can share a frame and keep their order in the file.
    if (frameNumber < previousFrame)
    {
        reason = "frame " + std::to_string(frameNumber) + " comes before frame " + std::to_string(previousFrame);
        return false;
    }
    const auto name = object.find("event");
    if (name == object.end() || !name->is_string())
    {
        reason = "no \"event\" name";
        return false;
    }
    const std::string& text = name->get_ref<const std::string&>();
    for (const EventName& known : kEventNames)
    {
        if (text != known.m_Name)
            continue;
        // Keys are checked before values, so a misspelt optional key such as "vender" is reported
        // and not silently ignored.
        for (const auto& item : object.items())
        {
            if (!IsKeyOf(known.m_Kind, item.key()))
            {
                reason = "unknown key \"" + item.key() + "\"";
                return false;
            }
        }
        event.m_Frame = frameNumber;
        event.m_Kind = known.m_Kind;
        // The event is partly filled even when this refuses it, so the caller must look at the
        // result before using it.
        return ParseInputFields(object, known.m_Kind, event.m_Input, reason);
    }
    reason = "unknown event \"" + text + "\"";
    return false;
}
} // namespace

const char* ReplayEventName(ReplayEventKind kind)
{
    for (const EventName& known : kEventNames)
    {
        if (known.m_Kind == kind)
            return known.m_Name;
    }
    return "";
}

ReplayFile ParseReplayText(std::string_view text)
{
    ReplayFile replay;
    if (text.size() > kMaxReplayFileSize)
    {
        replay.m_Problems.push_back({0, "file larger than " + std::to_string(kMaxReplayFileSize) + " bytes"});
        return replay;
    }
    // Starts at 0, the lowest frame a line can have, so the first event is never refused for its
    // order.
    int64_t previousFrame = 0;
    int32_t lineNumber = 0;
    bool stated = false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // The last line may lack a newline: end becomes the size, start moves past it and the loop
        // stops. A text that does end in a newline yields no extra empty line.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the blank test, so reported numbers match what an editor shows.
        ++lineNumber;
        if (IsBlank(line))
            continue;
        ReplayEvent event;
        std::string reason;
        const bool parsed = ParseReplayLine(line, previousFrame, event, reason);
        if (parsed && event.m_Kind == ReplayEventKind::kRecordingStart)
        {
            // Said once, before anything happened: a start stated later
            // would leave the events before it played from the wrong place.
            if (event.m_Frame != 0 || !replay.m_Events.empty() || stated)
                replay.m_Problems.push_back({lineNumber, "\"recordingStart\" comes only once, first, at frame 0"});
            else
                replay.m_Start = static_cast<ReplayStart>(event.m_Input.m_Index);
            // Set for a misplaced start too, so a second one is refused whatever its frame.
            stated = true;
        }
        else if (parsed)
        {
            replay.m_Events.push_back(event);
            // Moves on for accepted events alone. After frame 10, a refused line at frame 50 does
            // not stop a following event at frame 20.
            previousFrame = event.m_Frame;
        }
        else
        {
            replay.m_Problems.push_back({lineNumber, reason});
        }
    }
    return replay;
}

bool LoadReplayFile(const std::string& path, ReplayFile& replay)
{
    // Cleared first, so a file that is refused leaves an empty replay and not the events of an
    // earlier load.
    replay = ReplayFile{};
    // Always answers false, so a caller can report and return in one statement.
    const auto refuse = [&](const std::string& why) {
        const std::string message = "Replay file " + path + " " + why + "; no events are replayed";
        ErrorString(message.c_str());
        return false;
    };
    // Only a regular file is read: a device or a FIFO would be read without
    // end (or block), and its size says nothing. Not blocking at the open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        const std::string message = "Replay file " + path + " cannot be read";
        ErrorString(message.c_str());
        return false;
    }
    struct stat status;
    std::string why;
    // fstat asks about the open descriptor, not the path, so the file that is checked is the one
    // that is read. Folders are tested before other non-regular files to get their own message.
    if (::fstat(descriptor, &status) != 0)
        why = "cannot be read";
    else if (S_ISDIR(status.st_mode))
        why = "is a folder, not a file";
    else if (!S_ISREG(status.st_mode))
        why = "is not a regular file";
    else if (static_cast<uint64_t>(status.st_size) > kMaxReplayFileSize)
        why = "is larger than " + std::to_string(kMaxReplayFileSize) + " bytes";
    std::string text;
    if (why.empty())
    {
        // Never more than the cap, even from a file that grows while it is read.
        text.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        // read may return less than was asked for, so it is repeated from where it stopped; a call
        // interrupted by a signal is tried again.
        while (done < text.size())
        {
            const ssize_t count = ::read(descriptor, text.data() + done, text.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
            {
                // A count of 0 is the end of a file that became shorter after fstat, which is not
                // an error; a negative count is.
                if (count < 0)
                    why = "cannot be read";
                break;
            }
            done += static_cast<size_t>(count);
        }
        // Cuts off the zero bytes left by resize when fewer bytes arrived than the size promised.
        text.resize(done);
    }
    ::close(descriptor);
    // The descriptor is closed by now, so both ways out leave nothing open.
    if (!why.empty())
        return refuse(why);
    replay = ParseReplayText(text);
    for (const ReplayProblem& problem : replay.m_Problems)
    {
        const std::string message =
            "Replay file " + path + ", line " + std::to_string(problem.m_Line) + ": " + problem.m_Reason + "; skipped";
        ErrorString(message.c_str());
    }
    // True means the file was read, not that each line was good: skipped lines are in m_Problems,
    // and a text over the parser's size limit also ends here with a problem and no events.
    return true;
}
} // namespace Nuvra
