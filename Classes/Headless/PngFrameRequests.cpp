/*
 * Turns a list of frame numbers into screenshot requests: parsing gives the numbers, and a number
 * still held becomes a request when its frame comes round.
 */
#include "Classes/Headless/PngFrameRequests.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <cerrno>
#include <cstdlib>

namespace Nuvra
{
void PngFrameRequests::SetCurrentFrame(int64_t frame)
{
    // erase answers how many entries it removed, so a second call with the same frame requests
    // nothing.
    if (m_Requested.erase(frame) != 0)
        RequestScreenshot(PathOfFrame(frame).c_str(), 1);
}

std::string PngFrameRequests::PathOfFrame(int64_t frame) const
{
    return m_Folder + "/frame_" + std::to_string(frame) + ".png";
}

std::vector<int64_t> ParsePngFrameList(const char* text)
{
    std::vector<int64_t> frames;
    const char* cursor = text;
    while (cursor != nullptr && *cursor != '\0')
    {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(cursor, &end, 10);
        // One bad entry refuses the whole list: "30,x" gives no frames, because strtoll stops
        // where it started at the x.
        if (end == cursor || errno != 0 || value < 0 || (*end != ',' && *end != '\0'))
        {
            const std::string message =
                std::string("-pngframes wants whole frame numbers separated by commas, not \"") + text + "\"";
            ErrorString(message.c_str());
            return {};
        }
        frames.push_back(value);
        cursor = *end == ',' ? end + 1 : end;
    }
    return frames;
}
} // namespace Nuvra
