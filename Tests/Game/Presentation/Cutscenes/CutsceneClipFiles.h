#pragma once
// The arena's player reads its streaming-assets folder beside the test
// program (its executable's "Data/Raw"), not in the bundle the data writer
// wrote; the cut-scene suites copy the bundle's clips there once.

#include <filesystem>
#include <string>

namespace Game::Testing
{
inline bool PlaceCutsceneClipsBesideProgram(const std::string& bundle)
{
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path program = fs::canonical("/proc/self/exe", code).parent_path();
    const fs::path target = program / "Data" / "Raw" / "Cutscenes";
    fs::create_directories(target, code);
    fs::copy(fs::path(bundle) / "Data" / "Raw" / "Cutscenes", target,
             fs::copy_options::overwrite_existing | fs::copy_options::recursive, code);
    return !code;
}
} // namespace Game::Testing
