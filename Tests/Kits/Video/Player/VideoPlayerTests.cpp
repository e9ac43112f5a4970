// The video player over the engine: clips paced by a manual clock into a
// texture, pause, resume and stop, loading through the asynchronous reads
// with its failures, and the managed component's end notification.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/ClipPlayback.h"
#include "Kits/Video/RegisterVideoClasses.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Kits/Video/ClipTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::Video
{
namespace
{
// 30 frames at 15 per second last 2 s, and frame n is due n / 15 s after the start. The times and
// frame numbers in the tests below follow from these values.
constexpr uint32_t kWidth = 48, kHeight = 16, kRate = 15, kFrames = 30; // two seconds

// Sets up once, for the whole test program, what the clips and the managed component share: the
// class registries, the file system, the reader, the workers, the scripting runtime and a
// recording graphics device.
class VideoEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();
        if (GetFileSystem() == nullptr)
            CreateFileSystem();
        // Clips load on a worker of the job system through the real reader thread.
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        // A queue that already exists is used as it is. The flag records that this environment
        // made the queue, so TearDown destroys no one else's.
        if (!JobQueueExists())
        {
            CreateJobQueue("Video Tests", "Video Worker", 2);
            m_MadeJobQueue = true;
        }

        // The scripting API and video classes are registered before the runtime starts with the
        // images they belong to.
        NuvraEngine::RegisterScriptingApiClasses();
        RegisterVideoClasses();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
        // Frame textures are uploaded to a device that records the calls.
        m_Device = std::make_unique<ScopedRecordingDevice>();
    }

    void TearDown() override
    {
        // The scripting runtime stops first. The job queue goes before the read manager because
        // clip loads run on its workers and read through that manager.
        Testing::StopTestScriptingRuntime();
        if (m_MadeJobQueue)
            DestroyJobQueue();
        DestroyAsyncReadManager();
        m_Device.reset();
    }

private:
    std::unique_ptr<ScopedRecordingDevice> m_Device;
    bool m_MadeJobQueue = false;
};

// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new VideoEnvironment);

// Each test passes its own name, so the tests do not overwrite one another's files.
std::string ClipPath(const char* name)
{
    return testing::TempDir() + "nuvra_video_" + name + ".nvclip";
}

// The two-second pattern clip, written to a file; answers its path.
std::string WritePatternClip(const char* name, uint32_t keyInterval = 8)
{
    const dynamic_array<uint8_t> bytes =
        MakeClip(kWidth, kHeight, kRate, keyInterval, PatternFrames(kWidth, kHeight, kFrames));
    const std::string path = ClipPath(name);
    // EXPECT_TRUE and not ASSERT_TRUE, since the ASSERT macros return without a value and cannot
    // be used in a function that returns a string.
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    return path;
}

// The frame number the clip's texture shows, read from its pixels.
int32_t CounterOf(Texture2D* texture)
{
    // The negative results tell failures apart: -2 for no texture, -3 for pixels that cannot be
    // read, and -1 from ReadTestPatternCounter for a picture that is no pattern frame.
    if (texture == nullptr)
        return -2;
    std::vector<ColorRGBA32> pixels(kWidth * kHeight);
    if (!texture->GetPixels32(0, 0, kWidth, kHeight, 0, pixels.data(), 0))
        return -3;
    return ReadTestPatternCounter(reinterpret_cast<const uint8_t*>(pixels.data()), kWidth, kHeight);
}

// Loads and waits (the job and the reader thread run meanwhile).
void LoadAndWait(ClipPlayback& clip, const std::string& path)
{
    // A finished load is taken in by Update, so the loop has to keep calling it; waiting alone
    // would not end. It also leaves when the load fails, so callers check the state or the texture
    // themselves.
    clip.Load(path.c_str());
    while (clip.IsLoading())
    {
        clip.Update(0.0);
        std::this_thread::yield();
    }
}

// m_Mode is a set of flags, so the error bit is masked out and not compared as a whole.
size_t ErrorCount(const LogCapture& log)
{
    size_t errors = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        errors += (entry.m_Mode & kLogModeError) != 0 ? 1 : 0;
    return errors;
}

TEST(VideoPlayback, FramesFollowTheClockAndTheEndIsReportedOnceAfterTwoSeconds)
{
    ClipPlayback clip;
    LoadAndWait(clip, WritePatternClip("paced"));
    ASSERT_EQ(clip.GetState(), ClipPlayback::State::kReady);
    EXPECT_TRUE(clip.GetVerticalFlip());
    EXPECT_EQ(CounterOf(clip.GetTexture()), 0) << "the first frame is ready once loaded";

    // A start other than zero catches a player that takes the clock's time for the time since
    // Play.
    const double start = 10.0;
    clip.Play(start);
    for (uint32_t frame = 0; frame < kFrames; ++frame)
    {
        // Just before a frame's time the one before still shows; at it, it does.
        if (frame > 0)
        {
            // 0.01 s is well within a frame's 0.067 s, so this moment belongs to the frame before.
            EXPECT_FALSE(clip.Update(start + frame / 15.0 - 0.01));
            EXPECT_EQ(CounterOf(clip.GetTexture()), int32_t(frame - 1)) << frame;
        }
        // Subtracting the start from start + frame / 15.0 need not give back exactly frame / 15,
        // so the player's choice of frame has to put up with a tiny rounding error at the
        // boundary.
        EXPECT_FALSE(clip.Update(start + frame / 15.0));
        EXPECT_EQ(CounterOf(clip.GetTexture()), int32_t(frame)) << frame;
    }
    // Frame 29 begins at 1.933 s and keeps its full time, so the end is due at 2.0 s and not when
    // the last frame appears.
    EXPECT_FALSE(clip.Update(start + 1.999));
    EXPECT_TRUE(clip.Update(start + 2.0)) << "the end, once the last frame's time is over";
    // Update answers true for the one call that reaches the end. Later calls answer false, and the
    // last frame stays in the texture.
    EXPECT_FALSE(clip.Update(start + 2.1));
    EXPECT_FALSE(clip.Update(start + 5.0));
    EXPECT_EQ(clip.GetState(), ClipPlayback::State::kEnded);
    EXPECT_EQ(CounterOf(clip.GetTexture()), 29);
}

TEST(VideoPlayback, LateUpdatesSkipFramesAndPlayAgainStartsOver)
{
    ClipPlayback clip;
    LoadAndWait(clip, WritePatternClip("late", 4));
    clip.Play(0.0);
    // 0.5 s * 15 is 7.5, so frame 7 shows. At 1.4 s the player is at frame 21, and the frames
    // between are passed over however the updates fall.
    EXPECT_FALSE(clip.Update(0.5));
    EXPECT_EQ(CounterOf(clip.GetTexture()), 7);
    EXPECT_FALSE(clip.Update(1.4)) << "frames 8 to 20 are never shown";
    EXPECT_EQ(CounterOf(clip.GetTexture()), 21);
    EXPECT_TRUE(clip.Update(3.0));
    // Play after the end starts from frame 0 with a new start time: at 4.1 s, 0.1 * 15 is 1.5 and
    // frame 1 shows. The second end is due at 4.0 + 2.0 s.
    clip.Play(4.0);
    EXPECT_FALSE(clip.Update(4.1));
    EXPECT_EQ(CounterOf(clip.GetTexture()), 1);
    EXPECT_TRUE(clip.Update(6.0)) << "a new playback reports its own end";
}

TEST(VideoPlayback, PauseHoldsTheFramePlayResumesAndStopHidesWithoutAnEnd)
{
    ClipPlayback clip;
    LoadAndWait(clip, WritePatternClip("paused"));
    clip.Play(0.0);
    EXPECT_FALSE(clip.Update(1.0));
    EXPECT_EQ(CounterOf(clip.GetTexture()), 15);
    // Pausing keeps the position of 1.0 s. The clock runs on to 10 s, well past the clip's length,
    // without moving the frame or bringing on the end.
    clip.Pause(1.0);
    EXPECT_TRUE(clip.IsVisible());
    for (double now : {1.5, 3.0, 10.0})
    {
        EXPECT_FALSE(clip.Update(now));
        EXPECT_EQ(CounterOf(clip.GetTexture()), 15) << "held at " << now;
    }
    // Resumed at 10 s, the clip goes on from frame 15: one more second.
    clip.Play(10.0);
    // The position is the 1.0 s held plus 0.5 s since resuming: 1.5 * 15 is 22.5, so frame 22. The
    // remaining second is over at 11.0 s.
    EXPECT_FALSE(clip.Update(10.5));
    EXPECT_EQ(CounterOf(clip.GetTexture()), 22);
    EXPECT_FALSE(clip.Update(10.99));
    EXPECT_TRUE(clip.Update(11.0));

    // The clip has ended, so this Play starts over and would end at 22.0 s. Stop comes at 21.0 s,
    // halfway, and the times below pass the moment at which the end was due.
    clip.Play(20.0);
    EXPECT_FALSE(clip.Update(21.0));
    clip.Stop();
    EXPECT_FALSE(clip.IsVisible());
    for (double now : {21.5, 22.0, 30.0})
        EXPECT_FALSE(clip.Update(now)) << "stopped: no end at " << now;
}

TEST(VideoPlayback, LoadingEndsWithTheFirstFrame)
{
    const std::string path = WritePatternClip("loading");
    ClipPlayback clip;
    EXPECT_EQ(clip.GetTexture(), nullptr);
    clip.Load(path.c_str());
    EXPECT_TRUE(clip.IsLoading()) << "taken in by a later update, never inside Load";
    EXPECT_EQ(clip.GetTexture(), nullptr);
    // Play while loading: playback starts at the update that takes the clip in.
    clip.Play(0.0);
    // If playback counted from Play at 0.0, the two-second clip would already be over at 5.0 s.
    // Seeing frame 0 and no end shows that it counts from the update that took the clip in.
    double now = 5.0;
    // Every pass uses the same time, so the start is exactly 5.0 s whichever pass takes the clip
    // in, and now + 1.0 lands on frame 15.
    while (clip.GetState() == ClipPlayback::State::kLoading)
    {
        EXPECT_FALSE(clip.Update(now));
        std::this_thread::yield();
    }
    EXPECT_FALSE(clip.IsLoading());
    EXPECT_EQ(clip.GetState(), ClipPlayback::State::kPlaying);
    EXPECT_EQ(CounterOf(clip.GetTexture()), 0);
    EXPECT_FALSE(clip.Update(now + 1.0));
    EXPECT_EQ(CounterOf(clip.GetTexture()), 15) << "paced from the update that took it in";
}

// A job that holds its worker until the flag it is given is set.
void HoldWorker(void* userData)
{
    // The flag belongs to the caller and must outlive the job, which reads it until it is set.
    const auto& release = *static_cast<std::atomic<bool>*>(userData);
    while (!release.load())
        std::this_thread::yield();
}

// Headless runs step a virtual clock: a load must end at the first update
// after it however busy the workers are, or a cut-scene's frames would
// move with the machine's load. Both workers are held for a while, so the
// loading job cannot have run by that update unless it is waited out.
TEST(VideoPlayback, OnASteppedClockTheFirstUpdateTakesTheLoadInWhateverHoldsTheWorkers)
{
    const std::string path = WritePatternClip("stepped");
    ManualPlayerClock clock;
    // The clock is global to the program, so the previous one is kept and put back before the test
    // ends.
    PlayerClock* previous = SetPlayerClock(&clock);
    std::atomic<bool> release{false};
    // One holding job for each of the two workers that the environment asks for.
    JobFence held[2];
    for (JobFence& fence : held)
        ScheduleJob(fence, &HoldWorker, &release);
    // The flag is set from a thread of its own because Update blocks this one while it waits for
    // the load. If this thread had to set it afterwards, neither could go on.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.store(true);
    });
    ClipPlayback clip;
    clip.Load(path.c_str());
    clip.Play(clock.GetSeconds());
    // A single Update without a loop: the load has to be complete when this call returns.
    clip.Update(clock.GetSeconds());
    const ClipPlayback::State state = clip.GetState();
    const int32_t counter = CounterOf(clip.GetTexture());
    // The thread and both jobs refer to the local flag, so they must be finished before it goes
    // out of scope.
    releaser.join();
    for (JobFence& fence : held)
        WaitForJobFence(fence);
    SetPlayerClock(previous);
    EXPECT_EQ(state, ClipPlayback::State::kPlaying);
    EXPECT_EQ(counter, 0);
}

struct FailedLoad
{
    const char* name;
    // Prepares the file and returns its path. It runs inside the test, so nothing is written while
    // the table itself is set up.
    std::string (*make)();
    const char* reason;
};

const FailedLoad kFailedLoads[] = {
    {"Missing", [] { return ClipPath("missing"); }, "the file does not exist"},
    {"Truncated",
     [] {
         // Halving the file leaves the header readable but makes an offset in it or in the table
         // point past the new end. The clip is binary, so its length is taken from size() and not
         // from a terminating zero.
         const std::string path = WritePatternClip("truncated");
         EngineString bytes;
         ReadTextFile(bytes, path.c_str());
         WriteBytesToFile(bytes.data(), bytes.size() / 2, path.c_str());
         return path;
     },
     "lies outside the file"},
    {"NotAClip",
     [] {
         const std::string path = ClipPath("text");
         WriteBytesToFile("hello", 5, path.c_str());
         return path;
     },
     "not a clip file"},
};

class VideoLoadFailure : public testing::TestWithParam<FailedLoad>
{
};

TEST_P(VideoLoadFailure, EndsLoadingWithOneErrorAndPlaybackEndsAtOnce)
{
    const std::string path = GetParam().make();
    ClipPlayback clip;
    // Starts before Load, so the error from the load itself is counted.
    LogCapture log;
    clip.Load(path.c_str());
    while (clip.IsLoading())
    {
        // An update during or after a failed load reports no end, as nobody has asked for playback
        // yet.
        EXPECT_FALSE(clip.Update(0.5)) << "not played: no end";
        std::this_thread::yield();
    }
    EXPECT_EQ(clip.GetState(), ClipPlayback::State::kFailed);
    EXPECT_EQ(clip.GetTexture(), nullptr);
    ASSERT_EQ(ErrorCount(log), 1u);
    // The message has to name the file as well as the reason, so that the log tells which clip
    // failed.
    const std::string first = log.Entries().at(0).m_Message;
    EXPECT_NE(first.find(path), std::string::npos) << first;
    EXPECT_NE(first.find(GetParam().reason), std::string::npos) << first;

    // Nothing more until played; then the end comes at the first update
    // (not when paused first, as a skipped cut-scene is).
    EXPECT_FALSE(clip.Update(1.0));
    // Pausing before any update withdraws the pending end. The second Play brings it back, the
    // next update reports it, and the one after that stays quiet.
    clip.Play(1.0);
    clip.Pause(1.0);
    EXPECT_FALSE(clip.Update(1.0));
    clip.Play(1.0);
    EXPECT_TRUE(clip.Update(1.0));
    EXPECT_FALSE(clip.Update(2.0));
    // The load logged the first error and playing the failed clip the second. The updates in
    // between add none.
    ASSERT_EQ(ErrorCount(log), 2u);
    EXPECT_NE(log.Entries().back().m_Message.find(path), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoLoadFailure, testing::ValuesIn(kFailedLoads),
                         [](const testing::TestParamInfo<FailedLoad>& info) { return info.param.name; });

TEST(VideoPlayback, DamagedFrameKeepsThePreviousPictureAndLogsOnce)
{
    const std::string path = WritePatternClip("damaged", 10);
    EngineString bytes;
    ASSERT_TRUE(ReadTextFile(bytes, path.c_str()));
    // Frames 5 and 6 (difference frames) lose their data.
    for (uint32_t frame : {5u, 6u})
    {
        // Table entries are 16 bytes, so frame 5's begins 80 bytes into the table. The offset and
        // size are read from there and stay as they are; just the frame's data is overwritten.
        const uint8_t* entry = reinterpret_cast<const uint8_t*>(bytes.data()) + kClipHeaderSize + frame * 16;
        const uint64_t at = ReadClipU64(entry);
        for (uint32_t i = 0; i < ReadClipU32(entry + 8); ++i)
            bytes[at + i] = char(0x5A);
    }
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str()));
    ClipPlayback clip;
    LoadAndWait(clip, path);
    // Begins after the load, so the count covers errors from playback alone.
    LogCapture log;
    clip.Play(0.0);
    // The interval of 10 puts the next key at frame 10. Frames 7 to 9 are intact but rest on the
    // damaged 5 and 6, so frame 4 stays up from update 5 through update 9.
    for (uint32_t frame = 1; frame < 10; ++frame)
    {
        clip.Update(frame / 15.0);
        EXPECT_EQ(CounterOf(clip.GetTexture()), int32_t(frame < 5 ? frame : 4)) << frame;
    }
    clip.Update(10 / 15.0);
    EXPECT_EQ(CounterOf(clip.GetTexture()), 10) << "the next key frame shows again";
    // Five updates in a row ask for a frame that cannot be built, yet the damage is logged once
    // and does not fill the log at each frame.
    EXPECT_EQ(ErrorCount(log), 1u);
}

// --- The managed component --------------------------------------------------

std::vector<std::string> s_Heard;
// At file scope because the time source set in SetUp is a lambda without captures. SetUp puts it
// back to 0 for each test.
double s_Now = 0.0;

// A managed class whose methods can be the targets of delegates. Each handler adds its own word to
// s_Heard, so the list shows who heard the end and in which order.
class EndListener : public System::Object
{
    VORPEX_CLASS(EndListener, System::Object)
    void OnEndedOnce(::Video::VideoPlayer* player);
    void OnEnded(::Video::VideoPlayer* player) { s_Heard.push_back("other"); }
};

::Video::VideoEndHandler* Handler(EndListener* listener, const char* method)
{
    // The method is looked up by name on the registered class, so a handler used here also needs
    // its VORPEX_METHOD entry below.
    return static_cast<::Video::VideoEndHandler*>(Vorpex::NewDelegate(
        ::Video::VideoEndHandler::VorpexClass(), listener, EndListener::VorpexClass()->FindMethod(method, 1, 0)));
}

// Unsubscribes itself with a new delegate of the same target and method,
// as a cut-scene player does.
void EndListener::OnEndedOnce(::Video::VideoPlayer* player)
{
    // The removal happens while the end is being delivered, so the list of handlers changes in the
    // middle of the call that walks through it.
    s_Heard.push_back("once");
    player->remove_PlaybackEnded(Handler(this, "OnEndedOnce"));
}
} // namespace
} // namespace Nuvra::Video

// Stands at global scope, outside the unnamed namespace, which is reopened below. EndListener can
// still be named here because this is the same translation unit.
VORPEX_BEGIN_CLASS(Nuvra::Video::EndListener, "Tests", "VideoEndListener", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnEndedOnce)
    VORPEX_METHOD(OnEnded)
VORPEX_END_CLASS()

namespace Nuvra::Video
{
namespace
{
// Runs the managed component on a real game object, with its clock replaced by s_Now, and calls
// its Update by hand in place of the engine's frame loop.
class VideoComponent : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Heard.clear();
        s_Now = 0.0;
        // Set before the component is created, so it sees the test's time from the start.
        SetVideoTimeSource([] { return s_Now; });
        InitializeBehaviourManagers();
        m_Object = CreateGameObject("Video", "Transform", nullptr);
        EngineString error;
        auto* component = static_cast<ScriptBehaviour*>(
            m_Object->AddComponent(ClassIDs::ScriptBehaviour, ::Video::VideoPlayer::VorpexClass(), &error));
        // AddComponent reports failure through the text, so an empty string is checked before the
        // instance is used.
        ASSERT_EQ(error, "");
        m_Player = static_cast<::Video::VideoPlayer*>(component->GetInstance());
    }

    void TearDown() override
    {
        // The object is destroyed while the behaviour managers still exist. Finalizers run after
        // that, and the replaced time source is the last to go.
        DestroyObjectChecked(m_Object, true);
        CleanupBehaviourManagers();
        Vorpex::RunPendingFinalizers();
        SetVideoTimeSource(nullptr);
    }

    // The time is set first because the component reads its clock during Update.
    void FrameAt(double now)
    {
        s_Now = now;
        m_Player->Update();
    }

    GameObject* m_Object = nullptr;
    ::Video::VideoPlayer* m_Player = nullptr;
};

TEST_F(VideoComponent, HandlerRemovingItselfInsideTheEndIsGoneAndTheOtherStillRuns)
{
    m_Player->Load(Vorpex::NewString(WritePatternClip("component").c_str()));
    EXPECT_TRUE(m_Player->get_IsLoading());
    // The time stays at 0 while loading, so the frames spent waiting do not count towards
    // playback.
    while (m_Player->get_IsLoading())
        FrameAt(0.0);
    ::Video::VideoClipPlayer* player = m_Player->get_CurrentPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->get_VerticalFlip());

    EndListener* listener = Vorpex::New<EndListener>();
    // Handlers run in the order they were added, so "once" is expected ahead of "other".
    m_Player->add_PlaybackEnded(Handler(listener, "OnEndedOnce"));
    m_Player->add_PlaybackEnded(Handler(listener, "OnEnded"));
    m_Player->Play();
    EXPECT_TRUE(m_Player->get_IsPlaying());
    FrameAt(1.0);
    EXPECT_TRUE(s_Heard.empty());
    // Paced by the component's clock: one second in, frame 15 shows.
    EXPECT_EQ(CounterOf(static_cast<ClipPlayback*>(player->m_Playback)->GetTexture()), 15);
    // Scripts see the frame as a managed texture over that native one.
    NuvraEngine::Texture2D* shown = player->get_CurrentTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetScriptingClass(), NuvraEngine::Texture2D::VorpexClass());
    // Comparing the pointers shows that the managed texture wraps the playback's own texture and
    // is not a copy.
    EXPECT_EQ(Nuvra::GetCachedNativePointer(shown),
              static_cast<void*>(static_cast<ClipPlayback*>(player->m_Playback)->GetTexture()));
    FrameAt(2.0);
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"once", "other"}));

    // Played again: only the handler that stayed subscribed hears the end.
    m_Player->Play();
    // Play took its start from s_Now, still 2.0 s, so the two-second clip ends at 4.0 s.
    FrameAt(4.0);
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"once", "other", "other"}));
}

TEST_F(VideoComponent, ClipThatFailedToLoadStillEndsAfterPlay)
{
    LogCapture log;
    m_Player->Load(Vorpex::NewString(ClipPath("absent").c_str()));
    // The loop ends on failure too, since a failed load is no longer loading.
    while (m_Player->get_IsLoading())
        FrameAt(0.0);
    // The component still has a current player after a failed load. That is what lets Play report
    // an end, so that a script waiting for it can go on.
    auto* playback = static_cast<ClipPlayback*>(m_Player->get_CurrentPlayer()->m_Playback);
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(playback->GetState(), ClipPlayback::State::kFailed);
    EXPECT_EQ(playback->GetTexture(), nullptr);
    m_Player->add_PlaybackEnded(Handler(Vorpex::New<EndListener>(), "OnEnded"));
    m_Player->Play();
    // A failed clip has no length to play, so the first frame after Play already brings the end.
    // The next frame must not repeat it.
    FrameAt(0.1);
    EXPECT_EQ(s_Heard, std::vector<std::string>{"other"});
    FrameAt(0.2);
    EXPECT_EQ(s_Heard.size(), 1u);
    // One error from the load and one from playing the clip that failed.
    EXPECT_EQ(ErrorCount(log), 2u);
}
} // namespace
} // namespace Nuvra::Video
