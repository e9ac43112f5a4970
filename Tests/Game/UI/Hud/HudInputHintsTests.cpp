// The HUD's device hints and room icon pairs: the gamepad hint or the two
// touch hints follow the device in use, and inside a room with its
// sequence running the icon pairs show the variant the gauge switches ask
// for; out of such a room all six icon parents go.

#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/Room.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"

namespace Nuvra::KiteTests
{
namespace
{
using Game::TimedGauge;
using NuvraEngine::GameObject;

class HudInputHintsTest : public HudPanelTest
{
protected:
    void SetUp() override
    {
        HudPanelTest::SetUp();
        m_Hints = m_Hud->promptSet;
        m_Hints->promptBehaviourA = Widget("Touch Hint A");
        m_Hints->promptBehaviourB = Widget("Touch Hint B");
        m_Hints->promptBehaviourC = Widget("Gamepad Hint");
        GameObject** parents[] = {&m_Hints->icon1Parent, &m_Hints->icon2Parent, &m_Hints->icon3Parent,
                                  &m_Hints->icon4Parent, &m_Hints->icon5Parent, &m_Hints->icon6Parent};
        for (GameObject** parent : parents)
            *parent = Part("Icon Parent");
        m_Room = MakeObject("Room", nullptr)->AddComponent<Game::Room>();
        m_Room->set_SequenceActive(true);
        Game::EntityRegistry::get_Instance()->set_CurrentRoom(m_Room);
        SetControllerMode(false);
        m_HudObject->SetActive(true);
    }
    void TearDown() override
    {
        Game::EntityRegistry::get_Instance()->set_CurrentRoom(nullptr);
        HudPanelTest::TearDown();
    }
    void Tick() { m_Hints->Tick(); }
    bool HintShown(NuvraEngine::Behaviour* hint) { return hint->get_gameObject()->get_activeSelf(); }
    // The six icon parents, 1..6, as shown or hidden.
    std::vector<bool> Parents()
    {
        std::vector<bool> shown;
        for (int32_t number = 1; number <= 6; ++number)
            shown.push_back(m_Hints->GetIconParent(number)->get_activeSelf());
        return shown;
    }
    void SetParents(std::vector<bool> shown)
    {
        for (int32_t number = 1; number <= 6; ++number)
            m_Hints->GetIconParent(number)->SetActive(shown[number - 1]);
    }

    Game::HudPromptSet* m_Hints = nullptr;
    Game::Room* m_Room = nullptr;
};

TEST_F(HudInputHintsTest, TheDeviceInUseSwapsTheHintsWithinOneFrameEvenWhileSuppressed)
{
    Game::HudInputHints* hints = m_Hints;
    hints->promptBehaviourC->get_gameObject()->SetActive(false);
    Tick();
    EXPECT_TRUE(HintShown(hints->promptBehaviourA));
    EXPECT_TRUE(HintShown(hints->promptBehaviourB));
    EXPECT_FALSE(HintShown(hints->promptBehaviourC));

    SetControllerMode(true);
    Tick();
    EXPECT_FALSE(HintShown(hints->promptBehaviourA));
    EXPECT_FALSE(HintShown(hints->promptBehaviourB));
    EXPECT_TRUE(HintShown(hints->promptBehaviourC));

    // Suppressed, the hints still follow the device; the pairs stay put.
    SetParents({true, true, false, false, true, false});
    hints->set_Suppressed(true);
    SetControllerMode(false);
    Tick();
    EXPECT_TRUE(HintShown(hints->promptBehaviourA));
    EXPECT_TRUE(HintShown(hints->promptBehaviourB));
    EXPECT_FALSE(HintShown(hints->promptBehaviourC));
    EXPECT_EQ(Parents(), (std::vector<bool>{true, true, false, false, true, false}));
}

TEST_F(HudInputHintsTest, ThePairsFollowTheSwitchesAndTheFirstTouchHint)
{
    struct Case
    {
        bool firstSwitch, secondSwitch, touchHintShown;
        std::vector<bool> before, after;
    };
    const Case cases[] = {
        // Switches off: the first of each pair takes the touch hint's state.
        {false, false, true, {false, true, true, false, true, true}, {true, false, true, true, false, true}},
        // Switch one on with the touch hint hidden: A1 goes, A2 stays off.
        {true, false, false, {true, false, false, true, false, false}, {false, false, false, true, false, false}},
        // Switch two on with the touch hint shown: B1 goes, B2 comes.
        {false, true, true, {true, false, false, true, false, false}, {true, false, false, false, true, false}},
        // An A2 already shown is kept whatever the touch hint says.
        {true, false, false, {false, true, false, false, false, false}, {false, true, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.firstSwitch << c.secondSwitch << c.touchHintShown);
        TimedGauge::FirstSwitch = c.firstSwitch;
        TimedGauge::SecondSwitch = c.secondSwitch;
        // A gamepad keeps the touch hints as they are set here.
        SetControllerMode(true);
        m_Hints->promptBehaviourC->get_gameObject()->SetActive(true);
        m_Hints->promptBehaviourA->get_gameObject()->SetActive(c.touchHintShown);
        SetParents(c.before);
        Tick();
        EXPECT_EQ(Parents(), c.after);
    }
}

TEST_F(HudInputHintsTest, OutOfARunningRoomAllSixParentsGo)
{
    const std::vector<bool> allShown(6, true);
    const std::vector<bool> allHidden(6, false);
    SetParents(allShown);
    Game::EntityRegistry::get_Instance()->set_CurrentRoom(nullptr);
    Tick();
    EXPECT_EQ(Parents(), allHidden);

    // Back in the room, but its sequence is not running.
    Game::EntityRegistry::get_Instance()->set_CurrentRoom(m_Room);
    m_Room->set_SequenceActive(false);
    SetParents(allShown);
    Tick();
    EXPECT_EQ(Parents(), allHidden);

    // The room's object inactive.
    m_Room->set_SequenceActive(true);
    m_Room->get_gameObject()->SetActive(false);
    SetParents(allShown);
    Tick();
    EXPECT_EQ(Parents(), allHidden);
}
} // namespace
} // namespace Nuvra::KiteTests
