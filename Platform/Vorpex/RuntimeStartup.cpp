/*
 * Holds the command line, the two folders and the initialised flag in one settings record made on
 * first use, and brings the runtime up by starting the collector and then naming the root domain.
 * Shutdown clears just the flag: settings, domain and heap stay as they were, so a later
 * initialisation finds them again.
 */
#include "Platform/Vorpex/RuntimeStartup.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra::Vorpex
{
namespace
{
// Written and read on the main thread only.
struct RuntimeSettings
{
    std::vector<std::string> m_CommandLine;
    std::string m_ConfigDirectory;
    std::string m_DataDirectory;
    bool m_IsInitialized = false;
};

RuntimeSettings& GetSettings()
{
    // Reached through a plain pointer, so no destructor runs for it at exit and the references the
    // getters hand out stay valid until the process ends.
    static RuntimeSettings* settings = NUVRA_NEW(RuntimeSettings, kMemScriptRuntime)();
    return *settings;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
} // namespace

void SetRuntimeCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string>& commandLine = GetSettings().m_CommandLine;
    commandLine.clear();
    // A null argv gives an empty list whatever argc says.
    for (int i = 0; i < argc && argv != nullptr; ++i)
        commandLine.emplace_back(OrEmpty(argv[i]));
}

const std::vector<std::string>& GetRuntimeCommandLine() { return GetSettings().m_CommandLine; }

void SetRuntimeDirectories(const char* configDirectory, const char* dataDirectory)
{
    GetSettings().m_ConfigDirectory = OrEmpty(configDirectory);
    GetSettings().m_DataDirectory = OrEmpty(dataDirectory);
}

const std::string& GetRuntimeConfigDirectory() { return GetSettings().m_ConfigDirectory; }
const std::string& GetRuntimeDataDirectory() { return GetSettings().m_DataDirectory; }

ScriptingDomain* InitializeRuntime(const char* rootDomainName)
{
    InitializeCollector();
    ScriptingDomain* domain = GetRootDomain();
    // The domain object is the same on each call, so initialising again renames it and pointers to
    // it held from before stay good.
    domain->m_Name = OrEmpty(rootDomainName);
    GetSettings().m_IsInitialized = true;
    return domain;
}

void ShutdownRuntime()
{
    // The collected heap stays: managed objects may still be referenced by
    // memory the process frees later, and the collector cannot be restarted.
    GetSettings().m_IsInitialized = false;
}

bool IsRuntimeInitialized() { return GetSettings().m_IsInitialized; }
} // namespace Nuvra::Vorpex
