#pragma once
// The event audio integration's tests: the scripting runtime with the
// engine image, the test image and the content image open; per test a
// script frame (manual clock, behaviour managers, one game object), a
// running audio manager whose kit writes a scratch WAV file and mixes only
// when the test pumps it, and the banks of a small description built by
// the bank builder into a scratch folder the runtime manager loads from.
//
//   TEST_F(EventAudioIntegrationTest, Something)
//   {
//       EventAudio::EventInstance* tone = Create("event:/Test/Tone");
//       tone->start();
//       RunFrame();                            // the manager's LateUpdate applies it
//       AudioKit::Test::MixedAudio mixed = Mix(4);
//   }

#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra::EventAudioIntegrationTests
{
// The description the fixture builds: bank "Master" with buses
// "bus:/Music" and "bus:/SFX" and VCAs "vca:/Music" and "vca:/SFX" (one bus
// each); bank "Effects" with "event:/Test/Tone" (2D, 0.1 s, on SFX),
// "event:/Test/Loop" (looping, parameter "Level" scaling its volume, on
// Music) and "event:/Test/Spot" (3D, looping, on SFX).
extern const char* const kTestDescription;
extern const char* const kMusicVCA;
extern const char* const kSfxVCA;

// Entries whose message contains the text.
int CountLogContaining(const LogCapture& log, const std::string& text);
// Sum of squares of one channel over frames [from, to).
double Energy(const AudioKit::Test::MixedAudio& audio, int channel, size_t from, size_t to);

class EventAudioIntegrationTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the description's banks into the scratch folder (answers the
    // builder's error, empty on success).
    std::string BuildBanks(const std::string& description);
    // Through the runtime manager.
    ::EventAudio::EventInstance* Create(const char* path);
    AudioKit::Test::MixedAudio Mix(unsigned int blocks);
    unsigned int Block() const;
    // Stops the runtime and destroys the manager's object, as quitting does.
    void StopManager();

    AudioManager* m_Manager = nullptr;
    std::string m_WavPath;
    std::string m_BankFolder;

private:
    std::vector<const char*> m_Arguments;
    const char* const* m_SavedArguments = nullptr;
    int m_SavedCount = 0;
    // Held still: only the tests' own Mix calls write audio.
    ManualPlayerClock m_AudioClock;
    PlayerClock* m_SavedClock = nullptr;
};
} // namespace Nuvra::EventAudioIntegrationTests
