#include "Tools/Fuzz/FuzzRuntime.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Nuvra::Fuzz
{
namespace
{
int DropConsoleText(int, const char*, va_list)
{
    return 0;
}

std::string g_ScratchPath;
} // namespace

void SetUpScratchFile(const char* extension)
{
    const char* folder = std::getenv("TMPDIR");
    g_ScratchPath = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/nuvra-fuzz-" +
                    std::to_string(getpid()) + "." + extension;
    std::atexit([] { std::remove(g_ScratchPath.c_str()); });
}

const char* GetScratchPath()
{
    return g_ScratchPath.c_str();
}

void WriteScratchFile(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_ScratchPath.c_str(), "wb");
    bool written = file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size);
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        std::abort();
}

void StartFuzzRuntime(int argc, const char* const* argv, void (*registerMoreClasses)())
{
    // Only the program's own name: libFuzzer's flags are not the engine's.
    RuntimeInitialize(argc > 0 ? 1 : 0, argv);
    SetConsolePrintHandler(DropConsoleText);
    if (GetFileSystem() == nullptr)
        CreateFileSystem();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    RegisterEngineClasses();
    Testing::RegisterStandInClasses(false);
    RegisterGraphicsClasses();
    if (registerMoreClasses != nullptr)
        registerMoreClasses();
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    // Textures read from inputs upload to the device: the recording device
    // takes the uploads, as it does for the player without a rendering API.
    if (!HasGfxDevice())
        SetGfxDevice(CreateRecordingGfxDevice());
    // References read from a file become numbers; nothing is loaded through
    // them, so every input is read on its own. Kept for the process's life.
    static PathIDReferenceSeam s_References;
}
} // namespace Nuvra::Fuzz
