#pragma once
// Helpers of the start-up tests' child processes: the console on standard
// error, the process's thread names, checks that end the child, and the
// shell's start through the entry points.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::Testing
{
// The child's console goes to standard error, where the parent reads it.
inline int PrintToStandardError(int, const char* format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
    return 0;
}

// Names of the process's threads (as the kernel keeps them: 15 characters).
inline std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

inline bool HasThread(const std::string& prefix)
{
    for (const std::string& name : ThreadNames())
    {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Checks inside a child: each failure is printed; the child then exits 2.
class ChildChecks
{
public:
    void Expect(bool condition, const char* what)
    {
        if (!condition)
        {
            std::fprintf(stderr, "CHECK FAILED: %s\n", what);
            ++m_Failures;
        }
    }
    [[noreturn]] void Finish()
    {
        std::fprintf(stderr, m_Failures == 0 ? "RESULT ok\n" : "RESULT failed\n");
        std::fflush(stderr);
        std::exit(m_Failures == 0 ? 0 : 2);
    }

private:
    int m_Failures = 0;
};

// The shell's start: runtime, engine without and with graphics, first scene.
// The modules the player links, as it registers them.
inline void RegisterPlayerModules(ModuleCallbackRegistry& registry)
{
    RegisterAssetsModule(registry);
    RegisterAnimationModule(registry);
}

// These children run without a rendering API: the recording device stands
// in for the one the shell would have the engine make.
inline void InstallRecordingDevice()
{
    if (!HasGfxDevice())
        SetGfxDevice(CreateRecordingGfxDevice());
}

inline void PlayerStartupStart(const std::string& bundle)
{
    SetConsolePrintHandler(PrintToStandardError);
    SetPlayerStaticModules(&RegisterPlayerModules);
    const char* const argv[] = {"nuvra-player"};
    EngineInitRuntime(1, argv);
    EngineInitApplicationNoGraphics(bundle.c_str());
    InstallRecordingDevice();
    EngineInitApplicationGraphics();
    EngineLoadApplication();
}

// Frames until an asynchronous load is done, afterFrame after each. The
// loader thread reads the scene at its own pace (below normal priority: on
// a busy machine thousands of frames can pass first), so the frames are
// not counted while it reads; once it has done its part, the main thread's
// integration needs only a few frames. False when the load never finished.
template <class AfterFrame> bool RunFramesUntilLoaded(AsyncOperation* operation, AfterFrame afterFrame)
{
    auto* load = dynamic_cast<PreloadManagerOperation*>(operation);
    if (load == nullptr)
        return false;
    while (load->GetState() == kPreloadOperationQueued)
    {
        EnginePlayerLoop();
        afterFrame();
        std::this_thread::yield();
    }
    constexpr int kIntegrationFrames = 100;
    for (int frame = 0; frame < kIntegrationFrames && !load->IsDone(); ++frame)
    {
        EnginePlayerLoop();
        afterFrame();
    }
    return load->IsDone();
}

// The suites' fixture: the sample's Data folder, built once by the data
// writer program into a bundle folder of the suite's own, or taken from the
// folder the environment names (the test entries' set-up writes one for all
// of them). The suites count as threaded: the deletion, read and worker
// threads run in each child.
class PlayerStartupThreaded : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        // A death test's child runs the suite's set-up again: it takes the
        // bundle its parent built (named in the environment it inherits)
        // instead of building one of its own that nothing would remove.
        if (const char* built = std::getenv(kBundleVariable); built != nullptr && *built != '\0')
        {
            s_Bundle = new std::string(built);
            s_DataBuilt = std::filesystem::exists(*s_Bundle + "/Data");
            s_OwnsBundle = false;
            return;
        }
        s_Bundle = new std::string(std::filesystem::temp_directory_path() /
                                   ("nuvra-player-startup-" + std::to_string(getpid())));
        s_OwnsBundle = true;
        setenv(kBundleVariable, s_Bundle->c_str(), 1);
        std::filesystem::create_directories(*s_Bundle);
        const std::string command = std::string("'") + NUVRA_DATAWRITER_PROGRAM + "' '" + NUVRA_SAMPLE_CONTENT_DIR +
                                    "' '" + *s_Bundle + "/Data' > /dev/null 2>&1";
        s_DataBuilt = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        if (s_OwnsBundle)
        {
            std::filesystem::remove_all(*s_Bundle);
            unsetenv(kBundleVariable);
        }
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_DataBuilt) << "the data writer could not build the sample"; }

    // A bundle folder of the test's own, with the sample's Data folder.
    static std::string CopyOfBundle(const char* name)
    {
        const std::string bundle = *s_Bundle + "-" + name;
        std::filesystem::remove_all(bundle);
        std::filesystem::copy(*s_Bundle, bundle, std::filesystem::copy_options::recursive);
        return bundle;
    }

    static void StartEngine(const std::string& bundle) { PlayerStartupStart(bundle); }

    static constexpr const char* kBundleVariable = "NUVRA_STARTUP_TEST_BUNDLE";
    inline static std::string* s_Bundle = nullptr;
    inline static bool s_DataBuilt = false;
    inline static bool s_OwnsBundle = false;
};
} // namespace Nuvra::Testing
