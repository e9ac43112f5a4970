// Render plug-in delegates: what reaches the members of an array delegate,
// and the frame-resolved message from the present.

#include "Classes/GLES/RenderPluginDelegate.h"
#include "Classes/NotificationCenter.h"
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Records each message it receives; answers the messages it is given.
class RecordingPlugin final : public RenderPluginDelegateProtocol
{
public:
    explicit RecordingPlugin(uint32_t answered) : m_Answered(answered) {}
    uint32_t AnsweredMessages() const override { return m_Answered; }
    void mainDisplayInited(NuvraDisplaySurfaceBase*) override { m_Calls.push_back("inited"); }
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        m_Calls.push_back("before");
        params->useCVTextureCache = 1;
    }
    void onAfterMainDisplaySurfaceRecreate() override { m_Calls.push_back("after"); }
    void onFrameResolved() override { m_Calls.push_back("resolved"); }
    void didFinishLaunching(const void*) override { m_Calls.push_back("launched"); }
    void didBecomeActive(const void*) override { m_Calls.push_back("active"); }
    void willTerminate(const void*) override { m_Calls.push_back("terminate"); }

    uint32_t m_Answered;
    std::vector<std::string> m_Calls;
};

// Every message and notification the array delegate can receive.
void SendEverything(RenderPluginArrayDelegate& array, NuvraDisplaySurfaceBase* surface, RenderingSurfaceParams& params)
{
    array.mainDisplayInited(surface);
    array.onBeforeMainDisplaySurfaceRecreate(&params);
    array.onAfterMainDisplaySurfaceRecreate();
    array.onFrameResolved();
    for (const char* name : {kApplicationDidFinishLaunching, kApplicationDidBecomeActive, kApplicationWillResignActive,
                             kApplicationDidEnterBackground, kApplicationWillEnterForeground,
                             kApplicationWillTerminate})
        GetNotificationCenter().Post(name, nullptr);
}
} // namespace

TEST(RenderPluginArrayDelegate, PassesOnOnlyWhatEachMemberAnswers)
{
    RecordingPlugin onlyResolved(kAnswersFrameResolved);
    RecordingPlugin noInited(kAnswersBeforeMainDisplaySurfaceRecreate | kAnswersDidBecomeActive |
                             kAnswersDidFinishLaunching);
    RecordingPlugin inited(kAnswersMainDisplayInited | kAnswersWillTerminate);
    RenderPluginArrayDelegate array;
    array.setDelegateArray({&onlyResolved, &noInited, &inited});
    NuvraDisplaySurfaceGLES surface{};
    RenderingSurfaceParams params{};
    SendEverything(array, &surface, params);
    GetNotificationCenter().RemoveObserver(&array);

    EXPECT_EQ(onlyResolved.m_Calls, std::vector<std::string>{"resolved"});
    // The array itself does not answer the launch notification, so nobody hears it.
    EXPECT_EQ(noInited.m_Calls, (std::vector<std::string>{"before", "active"}));
    EXPECT_EQ(inited.m_Calls, (std::vector<std::string>{"inited", "terminate"}));
    EXPECT_EQ(array.mainDisplaySurface(), &surface);
    // What a member writes into the request is what the rebuild gets.
    EXPECT_EQ(params.useCVTextureCache, 1);
}

TEST_F(DisplaySurfaceRender, FrameResolvedReachesTheDelegateOnlyWhileOneIsSet)
{
    Rebuild(64, 32, {4, 32, 16, 0, 0, 0});
    RecordingPlugin plugin(kAnswersMainDisplayInited | kAnswersFrameResolved);
    SetRenderDelegate(&plugin);
    RenderPatternFrame();
    RenderPatternFrame();
    SetRenderDelegate(nullptr);
    RenderPatternFrame();
    EXPECT_EQ(plugin.m_Calls, (std::vector<std::string>{"resolved", "resolved"}));
}
} // namespace Nuvra::Testing
