// nuvra-datawriter: builds a Data folder from a content folder.
//
//   nuvra-datawriter Content/Sample build/default/Classes/Data [--archive]
//
// Classes are registered exactly as the player registers them; the build
// itself is BuildDataFolder (DataFolderBuilder.h). Prints each file written
// with its object count; on bad content prints the one error and exits 1,
// leaving the destination as it was.

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tools/BankBuilder/BankDescription.h"
#include "Tools/ClipWriter/ClipSources.h"
#include "Tools/DataWriter/BuiltinResourcesWriter.h"
#include "Tools/DataWriter/DataFolderBuilder.h"
#include "Tools/DataWriter/DataWriterClasses.h"
#include "Tools/DataWriter/PlayerDerivations.h"
#include "Tools/DataWriter/RawFolderCopy.h"
#include "Tools/DataWriter/ScriptComponents.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kExitBuildFailed = 1;
constexpr int kExitUsage = 2;

bool ParseArguments(int argc, char** argv, Nuvra::DataWriter::BuildOptions& options)
{
    std::string* positional[] = {&options.m_ContentRoot, &options.m_Destination};
    size_t given = 0;
    for (int index = 1; index < argc; ++index)
    {
        if (std::strcmp(argv[index], "--archive") == 0)
            options.m_Archive = true;
        else if (argv[index][0] == '-' || given == 2)
            return false;
        else
            *positional[given++] = argv[index];
    }
    return given == 2;
}
} // namespace

int main(int argc, char** argv)
{
    Nuvra::DataWriter::BuildOptions options;
    if (!ParseArguments(argc, argv, options))
    {
        std::fprintf(stderr, "usage: nuvra-datawriter <content folder> <Data folder> [--archive]\n");
        return kExitUsage;
    }

    // Only the program's name: the arguments are the tool's, not the engine's.
    Nuvra::RuntimeInitialize(1, argv);
    const bool madeFileSystem = Nuvra::GetFileSystem() == nullptr;
    if (madeFileSystem)
        Nuvra::CreateFileSystem();
    const bool madeReader = Nuvra::GetAsyncReadManager() == nullptr;
    if (madeReader)
        Nuvra::CreateAsyncReadManager();
    // The classes the player links, so every start-up manager and every
    // component the player runs can be written.
    Nuvra::DataWriter::RegisterDataWriterClasses();
    Nuvra::DataWriter::InitializeDataWriterClasses();
    Nuvra::DataWriter::RegisterPlayerDerivations(options.m_ContentRoot);
    Nuvra::DataWriter::StartScriptSupport();

    int exitCode = 0;
    // Beside a plain folder goes the built-in resources file; the shader
    // name map then finds its shaders too, so scripts find them by name.
    if (!options.m_Archive)
    {
        std::string error;
        if (Nuvra::DataWriter::ListBuiltinShaders(NUVRA_SHADER_CONTENT, options.m_BuiltinShaders, error))
        {
            options.m_BuiltinResourcesPath = Nuvra::BuiltinResourceRegistry::kResourceFilePath;
            options.m_BuiltinRows = Nuvra::DataWriter::ListBuiltinRows(NUVRA_SHADER_CONTENT, NUVRA_DEFAULT_FONT_FACE,
                                                                       NUVRA_BUILTIN_MESH_CONTENT);
        }
        else
        {
            ErrorString(error.c_str());
            exitCode = kExitBuildFailed;
        }
    }
    if (exitCode == 0)
    {
        // The result holds engine memory: it goes before the runtime does.
        const Nuvra::DataWriter::BuildResult result = Nuvra::DataWriter::BuildDataFolder(options);
        if (result.Succeeded())
        {
            for (const Nuvra::DataWriter::BuiltFile& file : result.m_Files)
            {
                if (file.m_Name.ends_with(".resource") || file.m_Name.ends_with(".resS"))
                    Nuvra::PrintConsole("%s: streamed data\n", file.m_Name.c_str());
                else
                    Nuvra::PrintConsole("%s: %zu objects\n", file.m_Name.c_str(), file.m_ObjectCount);
            }
            if (options.m_Archive)
                Nuvra::PrintConsole("%s: %zu files\n", Nuvra::kPlayerDataArchiveName, result.m_Files.size());
            // Beside the built data, read by path (the archive stays the folder's only file).
            if (!options.m_Archive)
            {
                const std::string path = options.m_Destination + "/" + Nuvra::DataWriter::kBuiltinResourcesFileName;
                std::string error;
                size_t rows = 0;
                if (Nuvra::DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, NUVRA_DEFAULT_FONT_FACE,
                                                             NUVRA_BUILTIN_MESH_CONTENT, path, error, &rows))
                    Nuvra::PrintConsole("%s: %zu objects\n", Nuvra::DataWriter::kBuiltinResourcesFileName, rows);
                else
                {
                    ErrorString(error.c_str());
                    exitCode = kExitBuildFailed;
                }
                size_t clips = 0;
                if (Nuvra::ClipTools::WritePlaceholderClips(options.m_ContentRoot, options.m_Destination, error, &clips))
                    Nuvra::PrintConsole("%s: %zu clips\n", Nuvra::ClipTools::kStreamingAssetsFolder, clips);
                else
                {
                    ErrorString(error.c_str());
                    exitCode = kExitBuildFailed;
                }
                size_t rawFiles = 0;
                if (Nuvra::DataWriter::CopyRawFolder(options.m_ContentRoot, options.m_Destination, error, &rawFiles))
                    Nuvra::PrintConsole("%s: %zu files copied\n", Nuvra::DataWriter::kRawFolderName, rawFiles);
                else
                {
                    ErrorString(error.c_str());
                    exitCode = kExitBuildFailed;
                }
                size_t banks = 0;
                if (Nuvra::BankTools::WriteContentBanks(options.m_ContentRoot, options.m_Destination, error, &banks))
                    Nuvra::PrintConsole("%s: %zu sound banks\n", Nuvra::DataWriter::kRawFolderName, banks);
                else
                {
                    ErrorString(error.c_str());
                    exitCode = kExitBuildFailed;
                }
            }
        }
        else
        {
            ErrorString(result.m_Error.Format().c_str());
            exitCode = kExitBuildFailed;
        }
    }

    Nuvra::DataWriter::StopScriptSupport();
    if (madeReader)
        Nuvra::DestroyAsyncReadManager();
    if (madeFileSystem)
        Nuvra::DestroyFileSystem();
    Nuvra::RuntimeCleanup();
    return exitCode;
}
