#pragma once
// The player data mount: at start-up the player serves its data folder from
// the data archive ("data.nuvra3d") when there is one. The archive's handler
// is put in front of the local disk, so a path the archive holds is read
// from it and every other path from the disk. Without the archive the
// player runs from loose files and the local disk stays the root.
//
//   MountPlayerDataArchive(*GetFileSystem(), dataFolder,
//                          JoinPath(dataFolder, kPlayerDataArchiveName).c_str());

namespace Nuvra
{
class FileSystem;

constexpr const char* kPlayerDataArchiveName = "data.nuvra3d";

// Problems are console prints, never a stop: start-up goes on (and fails
// later if the data it needs is nowhere).
void MountPlayerDataArchive(FileSystem& fileSystem, const char* dataFolder, const char* archivePath);
} // namespace Nuvra
