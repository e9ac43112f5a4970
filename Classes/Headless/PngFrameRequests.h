#pragma once
// The headless PNG frames: at the display-link frames it is asked for, the
// frame becomes a screenshot request of factor 1 for "frame_<N>.png" in a
// folder (the current one by default), which the present step of that frame
// captures and the screenshot writer writes (Runtime/Player/Screenshot).
//
//   PngFrameRequests frames(".");
//   frames.RequestFrame(30);
//   frames.SetCurrentFrame(30);   // before each display-link tick
//   ...present...
//   WaitForScreenshotWriter();    // the last file is on disk

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
class PngFrameRequests
{
public:
    explicit PngFrameRequests(std::string folder) : m_Folder(std::move(folder)) {}

    void RequestFrame(int64_t frame) { m_Requested.insert(frame); }
    // A requested frame stores its screenshot request; one file per frame.
    void SetCurrentFrame(int64_t frame);
    std::string PathOfFrame(int64_t frame) const;

private:
    std::string m_Folder;
    std::set<int64_t> m_Requested;
};

// "-pngframes 30,60": the frames, in order; a bad list gives none and a message.
std::vector<int64_t> ParsePngFrameList(const char* text);
} // namespace Nuvra
