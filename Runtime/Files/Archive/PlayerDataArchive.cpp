/*
 * Puts the data archive in front of the local disk by building an archive handler and a handler
 * chain, then handing both to the file system in one call. Until that call the file system is
 * unchanged, so an early return leaves it as it was and has to free whatever was made so far.
 */
#include "Runtime/Files/Archive/PlayerDataArchive.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/LocalFileSystem.h"

namespace Nuvra
{
void MountPlayerDataArchive(FileSystem& fileSystem, const char* dataFolder, const char* archivePath)
{
    if (dataFolder == nullptr || archivePath == nullptr)
        return;
    FileSystemEntry entry(archivePath);
    // Having no archive is a normal case, so this returns without a print.
    if (entry.m_Handler == nullptr || !entry.Exists())
        return;
    if (fileSystem.GetPlayerDataArchive() != nullptr)
    {
        PrintConsole("Player data archive is already mounted!");
        return;
    }

    // Out of memory: the memory manager has reported it; the disk stays the root.
    ArchiveFileSystem* archive = NUVRA_NEW(ArchiveFileSystem, kMemFile)(dataFolder);
    if (archive == nullptr)
        return;
    // Mounting comes before the chain is built, so an archive that fails to mount never gets ahead
    // of the disk.
    if (!archive->Mount(archivePath, nullptr))
    {
        PrintConsole("Failed to install Player data archive: %s!", archivePath);
        NUVRA_DELETE(archive, kMemFile);
        return;
    }
    // The chain asks the members from the last added: the archive first.
    HandlerChain* chain = NUVRA_NEW(HandlerChain, kMemFile)();
    if (chain == nullptr)
    {
        NUVRA_DELETE(archive, kMemFile);
        return;
    }
    chain->AddHandler(fileSystem.GetLocalHandler());
    chain->AddHandler(archive);
    fileSystem.InstallPlayerDataArchive(archive, chain);
}
} // namespace Nuvra
