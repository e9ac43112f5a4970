#include "Classes/Headless/ReplayFile.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Nuvra
{
namespace
{
struct EventName
{
    const char* m_Name;
    ReplayEventKind m_Kind;
};
constexpr EventName kEventNames[] = {
    {"focusLost", ReplayEventKind::kFocusLost},         {"focusGained", ReplayEventKind::kFocusGained},
    {"background", ReplayEventKind::kBackground},       {"foreground", ReplayEventKind::kForeground},
    {"memoryWarning", ReplayEventKind::kMemoryWarning}, {"terminate", ReplayEventKind::kTerminate},
    {"screenConnect", ReplayEventKind::kScreenConnect}, {"screenDisconnect", ReplayEventKind::kScreenDisconnect},
    {"pngFrame", ReplayEventKind::kPngFrame},
};

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// One line's event; the reason is set when the line is refused.
bool ParseReplayLine(std::string_view line, int64_t previousFrame, ReplayEvent& event, std::string& reason)
{
    if (line.size() > kMaxReplayLineLength)
    {
        reason = "line longer than " + std::to_string(kMaxReplayLineLength) + " bytes";
        return false;
    }
    const nlohmann::json object = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
    {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& item : object.items())
    {
        if (item.key() != "frame" && item.key() != "event")
        {
            reason = "unknown key \"" + item.key() + "\"";
            return false;
        }
    }
    const auto frame = object.find("frame");
    if (frame == object.end())
    {
        reason = "no \"frame\"";
        return false;
    }
    int64_t frameNumber = -1;
    if (frame->is_number_unsigned())
    {
        const uint64_t value = frame->get<uint64_t>();
        frameNumber = value <= static_cast<uint64_t>(kMaxReplayFrame) ? static_cast<int64_t>(value) : -1;
    }
    else if (frame->is_number_integer())
    {
        frameNumber = frame->get<int64_t>();
    }
    else if (frame->is_number_float())
    {
        const double value = frame->get<double>();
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
        if (text == known.m_Name)
        {
            event.m_Frame = frameNumber;
            event.m_Kind = known.m_Kind;
            return true;
        }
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
    int64_t previousFrame = 0;
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (IsBlank(line))
            continue;
        ReplayEvent event;
        std::string reason;
        if (ParseReplayLine(line, previousFrame, event, reason))
        {
            replay.m_Events.push_back(event);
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
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        const std::string message = "Replay file " + path + " cannot be read";
        ErrorString(message.c_str());
        replay = ReplayFile{};
        return false;
    }
    // Refuse an oversized file before reading any of it.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || static_cast<uint64_t>(size) > kMaxReplayFileSize)
    {
        const std::string message = "Replay file " + path + " is larger than " +
                                    std::to_string(kMaxReplayFileSize) + " bytes; no events are replayed";
        ErrorString(message.c_str());
        replay = ReplayFile{};
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    replay = ParseReplayText(text.str());
    for (const ReplayProblem& problem : replay.m_Problems)
    {
        const std::string message =
            "Replay file " + path + ", line " + std::to_string(problem.m_Line) + ": " + problem.m_Reason + "; skipped";
        ErrorString(message.c_str());
    }
    return true;
}
} // namespace Nuvra
