#pragma once
// The audio binding tests' world: the engine's, the player's and the audio
// library's classes registered, the audio bindings installed, the scripting
// runtime running with "NuvraEngine.dll" and the test image open; per test
// a script frame (manual clock, behaviour managers, one game object) and a
// running audio manager whose kit writes into a scratch WAV file and mixes
// only when the test pumps it, with the audio module published.
//
//   TEST_F(AudioBindingsTest, Something)
//   {
//       AudioSource& source = AddSource(&MakeClip(4800, 0.5f));
//       Wrap<NuvraEngine::AudioSource>(source)->Play();
//   }

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::AudioBindingTests
{
// Holds foreign-thread slots of the managed runtime until released.
class SlotHolders
{
public:
    explicit SlotHolders(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Threads.emplace_back([this] {
                const bool attached = AttachCurrentThreadToScripting(ScriptingCurrentDomain()) != nullptr;
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Attached += attached ? 1 : 0;
                m_Changed.notify_all();
                m_Changed.wait(lock, [this] { return m_Release; });
                lock.unlock();
                if (attached)
                    DetachCurrentThreadFromScripting();
            });
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Attached == count; });
    }
    ~SlotHolders()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Release = true;
        }
        m_Changed.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Attached = 0;
    bool m_Release = false;
    std::vector<std::thread> m_Threads;
};

// A callback of the delegate class over a static one-parameter method of
// the test class.
template <class Delegate> Delegate* NewStaticCallback(ScriptingClassPtr klass, const char* method)
{
    return static_cast<Delegate*>(
        Vorpex::NewDelegate(Delegate::VorpexClass(), nullptr, ScriptingClassFindMethod(klass, method, 1)));
}

// Entries whose message is exactly the text.
int CountLog(const LogCapture& log, const std::string& text, int32_t instanceID = -1);

class AudioBindingsTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)starts the manager with the settings.
    AudioManager& StartAudio(const AudioSettings& settings = AudioSettings());
    // A stored mono clip of `frames` frames at 48000 Hz holding `level`.
    AudioClip& MakeClip(uint32_t frames, float level);
    // A clip without data and its managed wrapper, ready to be made
    // script-fed once the test gave the wrapper its callbacks.
    AudioClip& MakeRuntimeClip();
    // An AudioSource on the fixture's game object (or the given one).
    AudioSource& AddSource(AudioClip* clip = nullptr, GameObject* gameObject = nullptr);
    template <class Managed> static Managed* Wrap(Object& object)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&object));
    }
    // The manager's per-frame step, then the sound manager's.
    void AudioFrame();
    // Mixes `blocks` more blocks and answers everything written so far.
    AudioKit::Test::MixedAudio Mix(unsigned int blocks);
    unsigned int Block() const;

    AudioManager* m_Manager = nullptr;
    std::string m_WavPath;
    std::vector<std::string> m_Files;
    std::vector<int32_t> m_Objects;

private:
    std::vector<const char*> m_Arguments;
    const char* const* m_SavedArguments = nullptr;
    int m_SavedCount = 0;
    // Held still: only the tests' own Mix calls write audio.
    ManualPlayerClock m_AudioClock;
    PlayerClock* m_SavedClock = nullptr;
};
} // namespace Nuvra::AudioBindingTests
