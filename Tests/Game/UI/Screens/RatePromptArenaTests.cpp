// The rate prompt in the game's main scene: the store address by system
// version, the flag rating keeps, the panel closing through its buttons'
// bindings and the listeners told after the panel's own empty one; the
// prompt's frame is left as a PNG beside the test output.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/World/Util/DeviceInfoUtil.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Two listeners that say when they are told.
class RateListenerRecorder : public System::Object
{
    VORPEX_CLASS(RateListenerRecorder, System::Object)
public:
    // Static and without parameters, because Listener looks them up with a static-only search for
    // 0 arguments and binds them without a target object.
    static void First() { Trace("first listener"); }
    static void Second() { Trace("second listener"); }
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::RateListenerRecorder, "Game", "ArenaRateListenerRecorder",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("First", &Self::First, kMethodPublic)
    VORPEX_METHOD_EX("Second", &Self::Second, kMethodPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class RatePromptTest : public GameContentArenaTest<RatePromptTest>
{
public:
    static constexpr const char* kBundleName = "rate-prompt-main";

protected:
    static ArenaRun RunPrompt(GameArena::Scenario scenario)
    {
        return GameArena::RunRendered(s_Bundle->GetPath(), scenario, 960, 540,
                                      [] { RateListenerRecorder::VorpexClass(); });
    }
};

// Takes the platform's place while the scenario runs: the addresses the Rate button would open are
// collected in order and no browser starts.
struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

// The scenario gets nothing but the arena, so the test body leaves the path here before the run
// and RateAndLater reads it.
std::string s_FramePath;

RatePromptClosed* Listener(const char* method)
{
    return static_cast<RatePromptClosed*>(Nuvra::Vorpex::NewDelegate(
        RatePromptClosed::VorpexClass(), nullptr,
        RateListenerRecorder::VorpexClass()->FindMethod(method, 0, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

// Both listeners are added on each call, while the expected trace has each of them once per
// closing, so an opening must not carry over the listeners of the one before. Null means there is
// no live panel.
RatePromptPanel* OpenPrompt()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString(Names::kPromptPanelName));
    if (!NuvraEngine::Object::op_Implicit(panel))
        return nullptr;
    auto* prompt = panel->get_gameObject()->GetComponent<RatePromptPanel>();
    prompt->AddClosedListener(Listener("First"));
    prompt->AddClosedListener(Listener("Second"));
    return prompt;
}

// Asks with FindPanel, because GetOrCreatePanel would make the very panel that is being looked
// for.
bool PromptOpen()
{
    return UiManager::get_Instance()->FindPanel(NewString(Names::kPromptPanelName)) != nullptr;
}

int RatedFlag()
{
    return SaveStore::GetInt(NewString(Names::kPromptAnsweredKey), 0, false);
}

// A click on one of the panel's buttons, through the binding its prefab holds.
void Press(RatePromptPanel* prompt, const char* button)
{
    ChildNamed(prompt->get_gameObject(), button)->GetComponent<Kite::KiteButton>()->OnClick();
}

// Three openings in one run: Rate, Later, then Rate with a bad number. Each presses a button,
// steps two frames so that the closed panel is gone, and traces the opened addresses, the flag and
// whether the panel is still there. The openings share the opener and the saved flag, so what
// rating leaves in them is cleared before Later.
void RateAndLater(GameArena& arena)
{
    RecordingOpener opener;
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    arena.StepFrames(30);
    System::String* number = GameFlowController::get_Instance()->storeAppId;
    Trace("store number from the scene: %s", Utf8(number).c_str());
    RatePromptPanel* prompt = OpenPrompt();
    if (prompt == nullptr)
        return;
    // The prompt as the player sees it over the title.
    arena.CaptureFrame(s_FramePath);
    // An unreadable version (-1) counts as one below 8.
    for (int32_t version : {-1, 6, 7, 8, 9})
        Trace("version %d: %s", version, prompt->RatingAddress(version, number).c_str());
    // The panel brings one listener of its own, so the two added ones make three. A delegate calls
    // its list in order, which puts First before Second.
    auto* listeners = prompt->closed->GetInvocationList();
    Trace("%d listeners, the shared empty one first %d", listeners->GetLength(),
          (*listeners)[0] == RatePromptPanel::SharedEmptyListener());
    // The version depends on the machine running the test, so the trace holds a 1 or 0 for a match
    // with RatingAddress and not the address itself.
    const int32_t system = static_cast<int32_t>(DeviceInfoUtil::GetOsMajorVersion());
    Press(prompt, "Rate");
    arena.StepFrames(2);
    Trace("rated: the page for this system %d, opened %zu, rated %d, panel open %d",
          opener.m_Opened.size() == 1 && opener.m_Opened[0] == prompt->RatingAddress(system, number),
          opener.m_Opened.size(), RatedFlag(), PromptOpen());
    // Rating left the flag at 1; without this reset the two later checks for rated 0 would fail
    // whatever the buttons did.
    SaveStore::SetInt(NewString(Names::kPromptAnsweredKey), 0, false);

    // Later closes and keeps nothing: the prompt may come again.
    opener.m_Opened.clear();
    if (RatePromptPanel* later = OpenPrompt())
        Press(later, "Later");
    arena.StepFrames(2);
    Trace("later: opened %zu, rated %d, panel open %d", opener.m_Opened.size(), RatedFlag(), PromptOpen());

    // A store number that is no number opens nothing and rates nothing.
    GameFlowController::get_Instance()->storeAppId = NewString("61&x=1");
    // The panel closes and the listeners are told here as well; the refused number shows in the
    // empty opener, the flag still at 0 and one logged error.
    if (RatePromptPanel* bad = OpenPrompt())
        Press(bad, "Rate");
    arena.StepFrames(2);
    Trace("bad number: opened %zu, rated %d, panel open %d", opener.m_Opened.size(), RatedFlag(), PromptOpen());
    Nuvra::SetApplicationPlatformServices(previous);
}

TEST_F(RatePromptTest, RatingOpensTheStorePageByVersionKeepsTheFlagAndTellsTheListenersInOrder)
{
    const std::string png = std::string(NUVRA_GAME_TEST_ROOT) + "/RatePromptFrame.png";
    // A picture from an earlier run would satisfy the check at the end, so it is removed first.
    std::remove(png.c_str());
    s_FramePath = png;
    const ArenaRun run = RunPrompt(&RateAndLater);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const char* early = "https://store.nuvra.example/rate?app=6120453387";
    const char* late = "https://store.nuvra.example/app/id6120453387?action=review";
    // Each entry starts with the frame it was traced in: 30 frames are stepped first, capturing
    // the picture takes one more (31), and each pair of steps adds two (33, 35, 37). The listeners
    // carry the number from before the steps, so they are told inside the click and not in a later
    // frame.
    const std::vector<std::string> expected = {
        "30 store number from the scene: 6120453387",
        std::string("31 version -1: ") + early,
        std::string("31 version 6: ") + early,
        std::string("31 version 7: ") + early,
        std::string("31 version 8: ") + late,
        std::string("31 version 9: ") + late,
        "31 3 listeners, the shared empty one first 1",
        "31 first listener",
        "31 second listener",
        "33 rated: the page for this system 1, opened 1, rated 1, panel open 0",
        "33 first listener",
        "33 second listener",
        "35 later: opened 0, rated 0, panel open 0",
        "35 first listener",
        "35 second listener",
        "37 bad number: opened 0, rated 0, panel open 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    FILE* written = std::fopen(png.c_str(), "rb");
    EXPECT_NE(written, nullptr) << png;
    if (written != nullptr)
        std::fclose(written);
    // The bad number in the last opening accounts for the one error allowed; none at all or a
    // second one fails the test.
    std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("RatePromptPanel: the store application id \"61&x=1\" is not a decimal number"),
              std::string::npos)
        << errors[0];
}
} // namespace
} // namespace Game::Testing
