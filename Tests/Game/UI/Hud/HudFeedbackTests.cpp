// The HUD's ability feedback and slots, its level tint, the upgrade
// panel's reveal, its sections and its drawers, with the game paused
// (time scale 0) so that only unscaled time moves them.

#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"

namespace Nuvra::KiteTests
{
namespace
{
using Kite::ToolkitWidget;
using NuvraEngine::Color;
using NuvraEngine::GameObject;

// Drives a HUD built by the base fixture through its public calls and a counted number of frames,
// then reads back what is shown, tinted or faded. Most tests prepare mode, scheme and level first,
// call Begin, make one HUD call and count frames, so an expected alpha follows from the frame
// count alone. Tests of calls that need no running HUD skip Begin and call the method directly.
// The reveal fixture further down adds an upgrade manager and a panel to the same base.
class HudFeedbackTest : public HudPanelTest
{
protected:
    // Activation is left to each test so that state set before Begin is already in place at the
    // HUD's first frame. The single step lets that frame pass before a test starts to count.
    void Begin()
    {
        m_HudObject->SetActive(true);
        Step(1);
    }
    // Compares red, green and blue exactly and leaves alpha out, because a fade may already have
    // begun when a tint is checked. Alpha is read separately through get_Alpha.
    static void ExpectColour(ToolkitWidget* widget, Color colour, const char* what)
    {
        EXPECT_EQ(widget->get_Color().r, colour.r) << what;
        EXPECT_EQ(widget->get_Color().g, colour.g) << what;
        EXPECT_EQ(widget->get_Color().b, colour.b) << what;
    }
};

TEST_F(HudFeedbackTest, ARefusalInTouchModeFadesBothWidgetsAtTheRateWhateverIsHeld)
{
    SetTouchMode(true);
    SetScheme(1);
    // Both abilities are held to show that in touch mode a hold neither suppresses the refusal nor
    // delays its fade, unlike in the gamepad tests below.
    SetHolds(true, true);
    Begin();
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    m_Hud->ShowSecondAbilityFeedback(false);

    ToolkitWidget* widget = panel->feedbackSecondScheme1;
    ASSERT_TRUE(Shown(widget));
    ExpectColour(widget, Color(1.0f, 0.0f, 0.0f, 1.0f), "refused tint");
    ASSERT_TRUE(Shown(panel->refusalSecond));
    EXPECT_FALSE(Shown(panel->refusalFirst));
    EXPECT_FALSE(Shown(panel->feedbackSecondScheme0));
    // Full alpha, then the fade's first step inside the call: rate 2 per
    // unscaled second, a frame of 1/60 s, the game paused.
    EXPECT_NEAR(widget->get_Alpha(), 1.0f - 2.0f / 60.0f, 1e-5f);
    // With the step taken inside the call this makes 15 steps of 2/60, so alpha is 1 - 0.5 = 0.5.
    Step(14);
    EXPECT_NEAR(widget->get_Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(panel->refusalSecond->get_Alpha(), 0.5f, 1e-4f);
    // The fade needs 30 steps in all and this brings the count to 32. The two spare frames keep
    // rounding from deciding whether the widgets are already hidden.
    Step(17);
    EXPECT_FALSE(Shown(widget));
    EXPECT_FALSE(Shown(panel->refusalSecond));
}

TEST_F(HudFeedbackTest, AnAcceptedAbilityInGamepadModeStaysWhileTheOtherIsHeld)
{
    SetControllerMode(true);
    Begin();
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    // Only the other ability is held. That hold is what keeps the accepted feedback of the first
    // ability at full alpha.
    SetHolds(false, true);
    m_Hud->ShowFirstAbilityFeedback(true);
    ToolkitWidget* widget = panel->feedbackFirstGamepad;
    ASSERT_TRUE(Shown(widget));
    ExpectColour(widget, Color(1.0f, 1.0f, 1.0f, 1.0f), "ready tint");
    EXPECT_FALSE(Shown(panel->refusalFirst));
    // Forty frames are more than the 30 a whole fade takes, so an alpha of exactly 1 proves that
    // the fade has not started rather than that it is slow.
    Step(40);
    EXPECT_EQ(widget->get_Alpha(), 1.0f);
    // Released: from the next frame on it fades.
    SetHolds(false, false);
    Step(15);
    EXPECT_NEAR(widget->get_Alpha(), 1.0f - 2.0f * 15.0f / 60.0f, 1e-4f);
    // Together with the 15 frames above this is 45 frames of fading, well past the 30 that bring
    // alpha to zero.
    Step(30);
    EXPECT_FALSE(Shown(widget));
}

TEST_F(HudFeedbackTest, ARefusalInGamepadModeWhileItsOwnAbilityIsHeldShowsNothing)
{
    SetControllerMode(true);
    Begin();
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    // The held ability is the one about to be refused. In gamepad mode that combination shows
    // neither the tinted widget nor the refusal mark.
    SetHolds(true, false);
    m_Hud->ShowFirstAbilityFeedback(false);
    EXPECT_FALSE(Shown(panel->feedbackFirstGamepad));
    EXPECT_FALSE(Shown(panel->refusalFirst));
    // The other ability's refusal is not held back by the first one's hold.
    m_Hud->ShowSecondAbilityFeedback(false);
    EXPECT_TRUE(Shown(panel->feedbackSecondGamepad));
    EXPECT_TRUE(Shown(panel->refusalSecond));
}

TEST_F(HudFeedbackTest, PressingShowsTheSlotAndItsTouchHintAndReleasingClearsBoth)
{
    SetTouchMode(true);
    Begin();
    m_Hud->SetAbilityPressed(true, 1);
    EXPECT_TRUE(m_SlotOne->get_Pressed());
    EXPECT_TRUE(Shown(m_SlotOne->pressedLook));
    EXPECT_TRUE(Shown(m_Hud->slotOneHint));
    EXPECT_FALSE(m_SlotZero->get_Pressed());
    m_Hud->SetAbilityPressed(true, 0);
    // Slot 7 matches neither slot. The press has to pass without disturbing slot 0, whose hint is
    // checked next.
    m_Hud->SetAbilityPressed(true, 7);
    EXPECT_TRUE(Shown(m_Hud->slotZeroHint));

    // Released with any slot number: both slots and both hints.
    m_Hud->SetAbilityPressed(false, 5);
    EXPECT_FALSE(m_SlotOne->get_Pressed());
    EXPECT_FALSE(m_SlotZero->get_Pressed());
    EXPECT_FALSE(Shown(m_SlotOne->pressedLook));
    EXPECT_FALSE(Shown(m_Hud->slotOneHint));
    EXPECT_FALSE(Shown(m_Hud->slotZeroHint));

    // Game mode 1 takes no presses.
    SetGameMode(1);
    m_Hud->SetAbilityPressed(true, 1);
    EXPECT_FALSE(m_SlotOne->get_Pressed());
}

TEST_F(HudFeedbackTest, AfterQuittingAbilityPressesAndTheDestroyedHudTouchNoSlot)
{
    SetTouchMode(true);
    Begin();
    m_Hud->SetAbilityPressed(true, 0);
    // From here on the HUD must ignore presses and releases alike, so slot 0 stays pressed
    // although it is released below, and slot 1 never becomes pressed.
    Game::GameFlowController::IsQuitting = true;
    m_Hud->SetAbilityPressed(false, 0);
    m_Hud->SetAbilityPressed(true, 1);
    EXPECT_TRUE(m_SlotZero->get_Pressed());
    EXPECT_TRUE(Shown(m_Hud->slotZeroHint));
    EXPECT_FALSE(m_SlotOne->get_Pressed());
    // Destroys the HUD component at once, not at the end of a frame, so the slot can be read on
    // the next line. m_Hud must not be used after this. The slot still being pressed shows that
    // the HUD's own teardown did not release it while quitting.
    NuvraEngine::Object::DestroyImmediate(m_Hud);
    EXPECT_TRUE(m_SlotZero->get_Pressed());
}

TEST_F(HudFeedbackTest, TheQuitButtonGivesUpTheRunOnlyWhenItsTransitionStarts)
{
    // Game mode 1: no summaries to send, only the run marked given up.
    SetGameMode(1);
    Begin();
    auto* reporter = Add<Game::AnalyticsReporter>(MakeObject("Reporter"));
    // The HUD is not handed this reporter, so the flag checks below only mean something if the
    // added one is the current instance.
    ASSERT_EQ(Game::AnalyticsReporter::get_Instance(), reporter);
    m_Hud->OnQuitPressed();
    EXPECT_TRUE(reporter->runEndReported);
    // Cleared by hand so that a second report would be visible. Left true, the flag could not tell
    // one press from two.
    reporter->runEndReported = false;
    m_Hud->OnQuitPressed();
    EXPECT_FALSE(reporter->runEndReported) << "a second press within the transition's guard gives up nothing";
    // The instance is static and would otherwise carry over into later tests.
    Game::AnalyticsReporter::ResetInstance();
}

TEST_F(HudFeedbackTest, LevelTintsShareTheFirstColourForZeroAndOneAndLeaveHigherLevelsAlone)
{
    Game::HudLevelTints* tints = m_Hud->levelTints;
    Color* colours[] = {&tints->level1Colour, &tints->level2Colour, &tints->level3Colour, &tints->level4Colour,
                        &tints->level5Colour, &tints->level6Colour, &tints->level7Colour, &tints->level8Colour};
    // Gives level n a red of n tenths, so the red found on the widget names the colour that was
    // picked: 0.5 can only be level 5's.
    for (int index = 0; index < 8; ++index)
        *colours[index] = Color(0.1f * static_cast<float>(index + 1), 0.0f, 0.0f, 1.0f);
    ToolkitWidget* tinted = Widget("Tinted");
    m_Hud->tintedWidgets->Add(tinted);
    const Color untouched(0.0f, 1.0f, 0.0f, 1.0f);
    const struct
    {
        int32_t m_Level;
        float m_Red; // < 0: the widget keeps its colour
    } cases[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.2f}, {5, 0.5f}, {8, 0.8f}, {9, -1.0f}, {12, -1.0f}};
    for (const auto& c : cases)
    {
        // With phase 4 the level index equals the level itself, as checked below. With phase 0,
        // used in the next test, it is one higher.
        SetLevel(c.m_Level, 4);
        // Green is in none of the level colours, so a widget that was left alone cannot be
        // mistaken for a tinted one. It is set again each round because the previous case may have
        // tinted the widget.
        tinted->set_Color(untouched);
        m_Hud->ApplyLevelTint();
        EXPECT_EQ(m_Hud->get_LevelIndex(), c.m_Level);
        ExpectColour(tinted, c.m_Red < 0.0f ? untouched : Color(c.m_Red, 0.0f, 0.0f, 1.0f),
                     std::to_string(c.m_Level).c_str());
    }
}

TEST_F(HudFeedbackTest, BetweenLevelsTheTintIsTheNextLevelsAndReappliedEveryFrame)
{
    m_Hud->levelTints->level3Colour = Color(0.0f, 0.0f, 1.0f, 1.0f);
    ToolkitWidget* tinted = Widget("Tinted");
    m_Hud->tintedWidgets->Add(tinted);
    // Level 2 in phase 0 counts as being on the way to level 3, so the index becomes 3 and
    // level3Colour applies.
    SetLevel(2, 0);
    Begin();
    EXPECT_EQ(m_Hud->get_LevelIndex(), 3);
    for (int frame = 0; frame < 3; ++frame)
    {
        // White is painted over the tint before each frame. Blue coming back every time shows that
        // the tint is applied per frame and not only when the index changes.
        tinted->set_Color(Color(1.0f, 1.0f, 1.0f, 1.0f));
        Step(1);
        ExpectColour(tinted, Color(0.0f, 0.0f, 1.0f, 1.0f), "re-tinted");
    }
    // In a level (phase 1) the index settles and the tint is left alone.
    SetLevel(3, 1);
    // This frame lets the index settle and may still tint, so the white is painted after it and
    // only the following frame is judged.
    Step(1);
    tinted->set_Color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    Step(1);
    ExpectColour(tinted, Color(1.0f, 1.0f, 1.0f, 1.0f), "settled");
}

// Adds what a reveal depends on: an upgrade manager whose bonus can be charged and discharged
// through m_Bonus, and a panel that starts transparent with its hidden state object on and its
// revealed one off. A test starts a reveal by setting the charge and then revealRequested.
class HudRevealTest : public HudFeedbackTest
{
protected:
    void SetUp() override
    {
        HudFeedbackTest::SetUp();
        GameObject* managerObject = MakeObject("Upgrades", m_Prefabs);
        auto* manager = Add<Game::UpgradeManager>(managerObject);
        manager->kind3Upgrades = Vorpex::New<Game::Kind3UpgradeCollection>();
        m_Bonus = Vorpex::New<Game::ChargedBonusUpgrade>();
        manager->kind3Upgrades->chargedBonusUpgrade = m_Bonus;
        // Assigned directly, so the static points at this test's manager and TearDown has to clear
        // it again.
        Game::UpgradeManager::Instance = manager;
        Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
        GameObject* panelObject = Part("Upgrade Panel");
        panel->panel = Add<Kite::ToolkitPanel>(panelObject);
        panel->panel->set_Alpha(0.0f);
        panel->hiddenStateObject = Part("Hidden State");
        panel->revealedStateObject = Part("Revealed State");
        panel->revealedStateObject->SetActive(false);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so that nothing running there can reach this test's
        // manager through the static.
        Game::UpgradeManager::Instance = nullptr;
        HudFeedbackTest::TearDown();
    }
    Game::ChargedBonusUpgrade* m_Bonus = nullptr;
};

TEST_F(HudRevealTest, ADelayedRevealFadesInWithSmoothstepAndSwapsTheStateObjects)
{
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    panel->revealDuration = 1.0f;
    Begin();
    m_Bonus->charged = true;
    panel->revealRequested = true;
    Step(1);
    EXPECT_FALSE(panel->revealRequested);
    // 0.5 s of delay (30 frames), a frame's wait, then 30 frames is half way.
    Step(30 + 30);
    // Smoothstep at one half is 3 * 0.25 - 2 * 0.125 = 0.5. It climbs at 1.5 per second there, so
    // one frame too many or too few would be off by about 0.025, far outside the tolerance.
    EXPECT_NEAR(panel->panel->get_Alpha(), 0.5f, 1e-3f);
    EXPECT_FALSE(Shown(panel->revealedStateObject));
    // Thirty frames finish the second half and one more passes the end, where alpha is exactly 1
    // and the state objects swap. Half way through they had not yet done so.
    Step(31);
    EXPECT_EQ(panel->panel->get_Alpha(), 1.0f);
    EXPECT_TRUE(Shown(panel->revealedStateObject));
    EXPECT_FALSE(Shown(panel->hiddenStateObject));
}

TEST_F(HudRevealTest, ARevealOfNoDurationIsOpaqueAtItsFirstStep)
{
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    // With no duration there is no fraction of it to compute, so the expected result is full alpha
    // at once and not a division by zero.
    panel->revealDuration = 0.0f;
    panel->revealDelay = 0.0f;
    Begin();
    m_Bonus->charged = true;
    panel->revealRequested = true;
    // The request's frame plays the sound and waits; the next is the first step.
    Step(1);
    EXPECT_EQ(panel->panel->get_Alpha(), 0.0f);
    Step(1);
    EXPECT_EQ(panel->panel->get_Alpha(), 1.0f);
    EXPECT_TRUE(Shown(panel->revealedStateObject));
}

TEST_F(HudRevealTest, LosingTheChargeEndsTheRevealWhereItStands)
{
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    panel->revealDuration = 1.0f;
    Begin();
    // During the delay: nothing is shown.
    m_Bonus->charged = true;
    panel->revealRequested = true;
    // Ten frames lie well inside the 30 of the delay, so the charge is lost before any fading.
    Step(10);
    m_Bonus->charged = false;
    // Two seconds are longer than the rest of the delay and the whole fade together. A reveal that
    // was merely postponed would have shown by now.
    Step(120);
    EXPECT_EQ(panel->panel->get_Alpha(), 0.0f);
    EXPECT_FALSE(Shown(panel->revealedStateObject));
    // During the fade: the alpha stays where it was.
    m_Bonus->charged = true;
    // Asking again after an abandoned reveal has to start a new one, with its full delay.
    panel->revealRequested = true;
    Step(1 + 30 + 30);
    const float reached = panel->panel->get_Alpha();
    m_Bonus->charged = false;
    Step(60);
    EXPECT_EQ(panel->panel->get_Alpha(), reached);
    // Guards the comparison above: if the fade had not begun, both alphas would be 0 and their
    // equality would prove nothing.
    EXPECT_GT(reached, 0.0f);
    EXPECT_FALSE(Shown(panel->revealedStateObject));
}

TEST_F(HudFeedbackTest, CharacterThreeHidesItsListAndOthersShowTheStandardList)
{
    Game::HudElements* elements = m_Hud->elements;
    elements->standardCharacterObjects = List({"Standard A", "Standard B"});
    elements->character3HiddenObjects = List({"Hidden A"});
    const struct
    {
        int32_t m_Mode, m_Character;
        bool m_Standard, m_Hidden; // shown afterwards; the standard list starts hidden, the other shown
    } cases[] = {
        {0, 3, false, false}, // character 3: its list hidden, the standard list left hidden
        {0, 0, true, true},   // others: the standard list shown, character 3's left shown
        {0, 2, true, true},
        {1, 3, false, true},  // outside game mode 0 nothing changes
    };
    for (const auto& c : cases)
    {
        SetGameMode(c.m_Mode);
        SetSelectedCharacter(c.m_Character);
        // Each list starts in the state opposite to the one the refresh may give it, so a changed
        // list and an untouched one look different. The reset is needed every round because a
        // refresh touches at most one of the two lists.
        for (int32_t index = 0; index < 2; ++index)
            (*elements->standardCharacterObjects)[index]->SetActive(false);
        (*elements->character3HiddenObjects)[0]->SetActive(true);
        m_Hud->RefreshCharacterSections();
        EXPECT_EQ(Shown((*elements->standardCharacterObjects)[0]), c.m_Standard) << c.m_Character;
        EXPECT_EQ(Shown((*elements->standardCharacterObjects)[1]), c.m_Standard) << c.m_Character;
        EXPECT_EQ(Shown((*elements->character3HiddenObjects)[0]), c.m_Hidden) << c.m_Character;
    }
}

TEST_F(HudFeedbackTest, SectionModeSettlesAtTheEndOfTheFrameEvenWithTheHudInactive)
{
    m_Hud->playViewObjects = List({"Play View"});
    m_Hud->elements->reducedViewObjects = List({"Reduced View"});
    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    Begin();
    // Switched on by hand so that its disappearance can be put down to the reduced view.
    panel->feedbackFirstScheme0->get_gameObject()->SetActive(true);
    // The switch is requested while the HUD object is inactive, so its deferred part must not
    // depend on that object being active.
    m_HudObject->SetActive(false);
    m_Hud->RefreshSections(false);
    // Not before the end of the frame.
    EXPECT_TRUE(Shown((*m_Hud->playViewObjects)[0]));
    Step(1);
    EXPECT_FALSE(Shown((*m_Hud->playViewObjects)[0]));
    EXPECT_TRUE(Shown((*m_Hud->elements->reducedViewObjects)[0]));
    EXPECT_FALSE(Shown(panel->feedbackFirstScheme0));
    m_Hud->RefreshSections(true);
    Step(1);
    EXPECT_TRUE(Shown((*m_Hud->playViewObjects)[0]));
    EXPECT_FALSE(Shown((*m_Hud->elements->reducedViewObjects)[0]));
}

TEST_F(HudFeedbackTest, AClosingDrawerHidesWhenItsTweenFinishesAndAnOpeningOneStays)
{
    m_Hud->drawer = Widget("Drawer");
    m_Hud->drawer->get_gameObject()->SetActive(false);
    Begin();
    m_Hud->SetDrawerShown(true);
    EXPECT_TRUE(Shown(m_Hud->drawer));
    // Called by hand in place of the tween. A finish hides the drawer only if a close is pending,
    // so the end of the opening tween leaves it shown.
    m_Hud->OnDrawerTweenFinished();
    EXPECT_TRUE(Shown(m_Hud->drawer));
    m_Hud->SetDrawerShown(false);
    // The drawer stays active while it closes, otherwise its closing tween could not be seen.
    EXPECT_TRUE(Shown(m_Hud->drawer));
    m_Hud->OnDrawerTweenFinished();
    EXPECT_FALSE(Shown(m_Hud->drawer));
    // A second finish (the flag was cleared) changes nothing.
    m_Hud->drawer->get_gameObject()->SetActive(true);
    m_Hud->OnDrawerTweenFinished();
    EXPECT_TRUE(Shown(m_Hud->drawer));
}

TEST_F(HudFeedbackTest, OnlyTheLastModifierEffectIsDestroyedWithThePanel)
{
    GameObject* prefab = MakeObject("Modifier Effect", m_Prefabs);
    m_Hud->upgradePanel->modifierEffectPrefab = prefab;
    m_Hud->upgradePanel->modifierEffectAnchor = Part("Modifier Anchor")->get_transform();
    Begin();
    m_Hud->SpawnModifierEffect();
    GameObject* first = m_Hud->modifierEffect;
    // The second spawn replaces the reference in modifierEffect without destroying the first
    // effect, so the HUD knows only the second one from here on.
    m_Hud->SpawnModifierEffect();
    GameObject* second = m_Hud->modifierEffect;
    ASSERT_TRUE(NuvraEngine::Object::op_Implicit(first));
    ASSERT_NE(first, second);
    NuvraEngine::Object::DestroyImmediate(m_HudObject);
    Step(1);
    // op_Implicit asks whether the engine object still exists. The pointers stay non-null after
    // destruction, so a null check would not tell the two apart.
    EXPECT_TRUE(NuvraEngine::Object::op_Implicit(first));
    EXPECT_FALSE(NuvraEngine::Object::op_Implicit(second));
    // The HUD did not take this effect along, so the test removes it itself.
    NuvraEngine::Object::DestroyImmediate(first);
}
} // namespace
} // namespace Nuvra::KiteTests
