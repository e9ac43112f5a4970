#pragma once
// A content folder's "Raw" folder goes into the Data folder's
// streaming-assets folder ("<data>/Raw") as it is: files the player reads
// by path at run time (sound banks, data tables), which no writer derives.
//
//   size_t copied = 0;
//   CopyRawFolder("Content/Game", "build/default/Game/Data", error, &copied);
//
// Only regular files and folders are copied; links are skipped, so the
// copy cannot reach outside the content folder.

#include <cstddef>
#include <string>

namespace Nuvra::DataWriter
{
constexpr const char* kRawFolderName = "Raw";

// No "Raw" folder: nothing to do (true, count 0).
bool CopyRawFolder(const std::string& contentRoot, const std::string& dataFolder, std::string& error,
                   size_t* count = nullptr);
} // namespace Nuvra::DataWriter
