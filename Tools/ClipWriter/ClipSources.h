#pragma once
// Clip files made from sources: generated test patterns (moving bars under
// a frame counter) for placeholder cut-scenes, or a folder of PNG frames
// taken in file-name order. Used by nuvra-clipwriter and by the data writer,
// which places the content's placeholder clips in the streaming-assets
// folder ("Raw") of a Data folder.
//
//   std::string error;
//   WritePatternClip("intro.nvclip", PatternClip{160, 90, 15, 30, 15}, error);
//   WritePngFolderClip("frames", "intro.nvclip", 15, 15, error);
//   size_t count = 0;
//   WritePlaceholderClips("Content/Sample", "build/default/Classes/Data", error, &count);
//
// A placeholder list is "StreamingAssets/clips.json" of the content folder:
//
//   {"clips": [{"file": "Cutscenes/intro.nvclip", "width": 160, "height": 90,
//               "rate": 15, "frames": 30, "keyInterval": 15}]}
//
// ("keyInterval" may be left out: a key frame a second). The list is
// outside input: every value is checked and a file path must stay inside
// the streaming-assets folder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Nuvra::ClipTools
{
constexpr const char* kPlaceholderListPath = "StreamingAssets/clips.json";
constexpr const char* kStreamingAssetsFolder = "Raw";
// Longest placeholder clip, in frames.
constexpr uint32_t kMaxPlaceholderFrames = 3600;

struct PatternClip
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Rate = 0;
    uint32_t m_Frames = 0;
    uint32_t m_KeyInterval = 0; // 0: one a second
};

bool WritePatternClip(const std::string& path, const PatternClip& clip, std::string& error);
// Every ".png" file of the folder, in name order, as one frame each; all
// must have the first one's size.
bool WritePngFolderClip(const std::string& folder, const std::string& path, uint32_t rate, uint32_t keyInterval,
                        std::string& error);
// No list: nothing to do (true, count 0).
bool WritePlaceholderClips(const std::string& contentRoot, const std::string& dataFolder, std::string& error,
                           size_t* count = nullptr);
} // namespace Nuvra::ClipTools
