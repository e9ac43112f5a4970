// The timed gauge kept in step with its two sounds: shown and ticked while
// both switches are on, put away with the loop sound when one is, and
// both sounds silenced when neither is.

#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using Game::TimedGauge;

// Named sounds that play until stopped, each call written down.
struct RecordingSounds : Game::PresentationServices
{
    void PlaySound(System::String* name) override
    {
        m_Calls.push_back("play " + Text(name));
        m_States[Text(name)] = 0;
    }
    void StopSound(System::String* name) override
    {
        m_Calls.push_back("stop " + Text(name));
        m_States[Text(name)] = 2;
    }
    int32_t GetSoundPlaybackState(System::String* name) override
    {
        auto found = m_States.find(Text(name));
        return found != m_States.end() ? found->second : 2;
    }
    static std::string Text(System::String* text) { return Vorpex::StringToUtf8(text).c_str(); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(m_Calls);
        return calls;
    }

    std::vector<std::string> m_Calls;
    std::map<std::string, int32_t> m_States;
};

class HudGaugeTest : public HudPanelTest
{
protected:
    void SetUp() override
    {
        HudPanelTest::SetUp();
        m_Previous = Game::SetPresentationServices(&m_Sounds);
        Game::HudPromptSet* prompts = m_Hud->promptSet;
        m_Gauge = Add<TimedGauge>(Part("Gauge"));
        m_Gauge->get_gameObject()->SetActive(false);
        prompts->timedGauge = m_Gauge;
        prompts->gaugePanel = Add<Kite::ToolkitPanel>(Part("Gauge Panel"));
        prompts->gaugeMarker = Part("Gauge Marker");
        // A level state: the only kind that puts the gauge away.
        m_Flow->currentState->runTag = 1;
        m_HudObject->SetActive(true);
        Step(1);
        m_Sounds.Take();
    }
    void TearDown() override
    {
        Game::SetPresentationServices(m_Previous);
        HudPanelTest::TearDown();
    }
    using Calls = std::vector<std::string>;

    RecordingSounds m_Sounds;
    Game::PresentationServices* m_Previous = nullptr;
    TimedGauge* m_Gauge = nullptr;
};

TEST_F(HudGaugeTest, BothSwitchesShowTheGaugeWithItsSoundAndOneSwitchPutsItAwayWithTheLoop)
{
    Game::HudPromptSet* prompts = m_Hud->promptSet;
    TimedGauge::FirstSwitch = TimedGauge::SecondSwitch = true;
    Step(1);
    EXPECT_TRUE(m_Gauge->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(prompts->gaugeState->shown);
    EXPECT_EQ(m_Sounds.Take(), (Calls{"stop HudLoop", "play HudGauge"}));
    // The gauge sound already plays: nothing more.
    Step(2);
    EXPECT_EQ(m_Sounds.Take(), Calls{});

    prompts->gaugePanel->set_Alpha(0.7f);
    m_Gauge->elapsed = 3.0f;
    TimedGauge::SecondSwitch = false;
    Step(1);
    EXPECT_EQ(m_Sounds.Take(), (Calls{"play HudLoop", "stop HudGauge"}));
    EXPECT_FALSE(m_Gauge->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(prompts->gaugeState->shown);
    EXPECT_EQ(m_Gauge->elapsed, 0.0f);
    EXPECT_EQ(prompts->gaugePanel->get_Alpha(), 0.0f);
    EXPECT_FALSE(prompts->gaugeMarker->get_activeSelf());

    // Neither switch: the loop sound that still plays is stopped, once.
    TimedGauge::FirstSwitch = false;
    Step(2);
    EXPECT_EQ(m_Sounds.Take(), Calls{"stop HudLoop"});
}

TEST_F(HudGaugeTest, OutsideALevelStateTheGaugeStaysWhereItIs)
{
    m_Flow->currentState->runTag = 0;
    TimedGauge::FirstSwitch = TimedGauge::SecondSwitch = true;
    Step(1);
    TimedGauge::SecondSwitch = false;
    Step(1);
    EXPECT_TRUE(m_Gauge->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(m_Hud->promptSet->gaugeState->shown);
    // Switched off, the shown gauge is still asked to go each frame, and
    // the loop sound stops each time.
    TimedGauge::FirstSwitch = false;
    m_Sounds.Take();
    Step(2);
    EXPECT_EQ(m_Sounds.Take(), (Calls{"stop HudLoop", "stop HudLoop"}));
}
} // namespace
} // namespace Nuvra::KiteTests
