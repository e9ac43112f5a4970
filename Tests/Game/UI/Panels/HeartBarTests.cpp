// The heart bar over a player whose hearts the tests change: its icon row,
// the one-heart steps with their flashes and shake at normal speed only,
// the blocking panel that makes every change immediate, and the raised
// maximum's portrait sequence, on the manual clock at 1/60 s.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Nuvra::KiteTests
{
namespace
{
using Game::HeartBar;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Drives a heart bar by writing a player's health and maximum directly, stepping the manual clock
// and reading back the shown count, the icon sprites and the effect objects. The fixture publishes
// a sleeping registry that holds this player, and the bar notices changes by itself during Step;
// only the test for a maximum of zero calls the icon build directly. The bar starts on its first
// Step, so hearts and fields that shape the first row must be set before it. The times given in
// MakeBar decide the frame counts in the tests.
std::string Text(System::String* text)
{
    // A null name turns into visible text, so a sprite without a name fails a comparison with a
    // readable message.
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

class HeartBarTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        // Flashes and shakes need a scale of exactly 1, so the tests start from it whatever scale
        // was set before.
        SetTimeScale(1.0f);
        // The registry and the player stay asleep under an inactive holder:
        // the bar only reads them.
        GameObject* run = MakeObject("Run");
        run->SetActive(false);
        m_Registry = Add<Game::EntityRegistry>(MakeObject("Registry", run));
        m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", run));
        SetHearts(5, 5);
        // A sleeping component does not run its own start-up, so the player map and the static
        // instance are filled in by hand.
        m_Registry->players = Vorpex::New<Game::PlayerMap>();
        m_Registry->players->Add(0, m_Player);
        Game::EntityRegistry::Instance = m_Registry;
    }
    void TearDown() override
    {
        // The instance is static and would outlive this fixture, so it is cleared before the base
        // class takes the objects down.
        Game::EntityRegistry::Instance = nullptr;
        UiManagerTest::TearDown();
    }
    // Writes the fields and nothing else: the bar reacts on the next Step, so two calls without a
    // Step between them count as one change.
    void SetHearts(int32_t hearts, int32_t maximum)
    {
        m_Player->health = hearts;
        m_Player->maxHealth = maximum;
    }
    // A heart icon: a sprite, with a pop tweener of that duration when > 0.
    GameObject* MakeIconPrefab(float popSeconds)
    {
        GameObject* icon = MakeObject("Heart Icon", m_Prefabs);
        // The width of 10 differs from the 3 the bar gives five hearts, so a width check proves
        // that the bar resized the icon.
        Add<Kite::KiteSprite>(icon)->set_Width(10);
        if (popSeconds > 0.0f)
            Add<Kite::KiteTweenScale>(icon)->duration = popSeconds;
        return icon;
    }
    // A bar with its flashes, shake body and portraits; it starts on the
    // next frame.
    HeartBar* MakeBar(float popSeconds, GameObject* parent = nullptr)
    {
        GameObject* barObject = MakeObject("Heart Bar", parent);
        HeartBar* bar = Add<HeartBar>(barObject);
        // The icons are laid out from the spacing and the prefab, so both must be in place before
        // the bar's first frame.
        bar->iconSpacing = 1.0f;
        bar->iconPrefab = MakeIconPrefab(popSeconds);
        bar->damageFlash = Inactive("Damage Flash", barObject);
        bar->healFlash = Inactive("Heal Flash", barObject);
        bar->shakeTarget = MakeObject("Body", barObject);
        // The rest position is away from the origin, so a shake that ended by resetting to zero
        // would show up in the tests.
        bar->shakeTarget->get_transform()->set_localPosition(Vector3(10.0f, 20.0f, 0.0f));
        // At 1/60 s a flash or shake of 0.1 s lasts about 6 frames, and the busy time of 0.25 s
        // below about 15.
        bar->damageFlashTime = 0.1f;
        bar->healFlashTime = 0.1f;
        bar->shakeTime = 0.1f;
        bar->busyTime = 0.25f;
        // The position in this list is the number of the selected character: character 0 gets
        // Portrait0.
        for (int32_t index = 0; index < 4; ++index)
            bar->portraits->Add(Inactive(("Portrait" + std::to_string(index)).c_str(), barObject));
        // About 30 and 60 frames. The maximum test steps to either side of the first delay and
        // past the second.
        bar->firstMaximumDelay = 0.5f;
        bar->secondMaximumDelay = 1.0f;
        return bar;
    }
    GameObject* Inactive(const char* name, GameObject* parent)
    {
        GameObject* object = MakeObject(name, parent);
        object->SetActive(false);
        return object;
    }
    // The index counts hearts from the left, starting at 0, and the row must already be built,
    // which takes a Step or a direct build.
    static Kite::KiteSprite* Sprite(HeartBar* bar, int32_t index)
    {
        return (*bar->get_Icons())[index]->GetComponent<Kite::KiteSprite>();
    }
    static std::string Sprites(HeartBar* bar)
    {
        std::string names;
        for (int32_t index = 0; index < bar->get_Icons()->GetCount(); ++index)
            names += (index > 0 ? " " : "") + Text(Sprite(bar, index)->get_SpriteName());
        return names;
    }

    // Both are components of objects made in SetUp, so the fixture keeps plain pointers and does
    // not delete them.
    Game::EntityRegistry* m_Registry = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
};

TEST_F(HeartBarTest, TheIconsShareTheTotalWidthOneHeartEach)
{
    HeartBar* bar = MakeBar(0.0f);
    Step(1);
    EXPECT_EQ(m_Registry->get_HeartBar(), bar->get_gameObject());
    ASSERT_EQ(bar->get_Icons()->GetCount(), 5);
    EXPECT_EQ(bar->get_Shown(), 5);
    // One heart is 3.2 wide and the spacing is 1.0, so the left edges lie 4.2 apart: heart 3
    // starts at 3 * 4.2 = 12.6.
    const float expectedX[] = {0.0f, 4.2f, 8.4f, 12.6f, 16.8f};
    for (int32_t index = 0; index < 5; ++index)
    {
        GameObject* icon = (*bar->get_Icons())[index];
        EXPECT_EQ(Text(icon->get_name()), "Heart" + std::to_string(index));
        EXPECT_EQ(icon->get_transform()->get_parent(), bar->get_transform());
        EXPECT_FLOAT_EQ(icon->get_transform()->get_localPosition().x, expectedX[index]) << index;
        EXPECT_EQ(Sprite(bar, index)->get_Width(), 3) << "3.2 without its fraction";
        EXPECT_EQ(Sprite(bar, index)->get_Pivot(), Kite::Pivot::Left);
    }
}

// Regression: a maximum of 0 or below divided the bar's width by zero.
TEST_F(HeartBarTest, AMaximumOfZeroOrBelowBuildsNoIconsAndDestroysTheOldOnes)
{
    // Under an inactive parent the bar does not start or update, so the row changes only through
    // the direct build calls below.
    GameObject* asleep = Inactive("Asleep", nullptr);
    HeartBar* bar = MakeBar(0.0f, asleep);
    for (int32_t maximum : {0, -2})
    {
        // Three icons are built again in each pass, so the maximum of -2 also has an old row to
        // destroy.
        bar->set_Maximum(3);
        Game::UiManager::BuildHeartIcons(bar);
        ASSERT_EQ(bar->get_Icons()->GetCount(), 3);
        GameObject* old = (*bar->get_Icons())[2];
        bar->set_Maximum(maximum);
        Game::UiManager::BuildHeartIcons(bar);
        // Destroyed objects go away at the end of a frame, so the old icon is tested only after a
        // Step.
        Step(1);
        EXPECT_EQ(bar->get_Icons()->GetCount(), 0) << maximum;
        EXPECT_FALSE(NuvraEngine::Object::op_Implicit(old)) << maximum;
    }
}

TEST_F(HeartBarTest, OnlyAtATimeScaleOfExactlyOneDoChangesFlashAndShakeTheBar)
{
    const struct
    {
        float m_Scale;
        bool m_Effects;
    } cases[] = {{1.0f, true}, {0.5f, false}, {0.0f, false}};
    HeartBar* bar = MakeBar(0.0f);
    Step(1);
    for (const auto& c : cases)
    {
        SetTimeScale(c.m_Scale);
        // The depth is put back so that the 2021 found later comes from a pop in this case and not
        // from an earlier one.
        Sprite(bar, 4)->set_Depth(0);
        bool damage = false, heal = false, shaken = false;
        // Effects last only a few frames, so the flags collect what was seen on each frame instead
        // of looking once at the end.
        auto watch = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame)
            {
                Step(1);
                damage |= bar->damageFlash->get_activeSelf();
                heal |= bar->healFlash->get_activeSelf();
                shaken |= bar->shakeTarget->get_transform()->get_localPosition() != Vector3(10.0f, 20.0f, 0.0f);
            }
        };
        SetHearts(4, 5);
        watch(1);
        EXPECT_EQ(bar->get_Shown(), 4) << c.m_Scale;
        // The lost heart pops in every case.
        EXPECT_EQ(Sprite(bar, 4)->get_Depth(), 2021) << c.m_Scale;
        EXPECT_EQ(Sprite(bar, 4)->get_Pivot(), Kite::Pivot::Center) << c.m_Scale;
        // 60 frames outlast the busy time and the effects, so the gain that follows starts on a
        // free bar.
        watch(60);
        SetHearts(5, 5);
        watch(60);
        EXPECT_EQ(bar->get_Shown(), 5) << c.m_Scale;
        EXPECT_EQ(damage, c.m_Effects) << c.m_Scale;
        EXPECT_EQ(shaken, c.m_Effects) << c.m_Scale;
        EXPECT_EQ(heal, c.m_Effects) << c.m_Scale;
        // With or without a shake, the body must end exactly at its rest position, or repeated
        // hits would make the bar drift.
        EXPECT_EQ(bar->shakeTarget->get_transform()->get_localPosition(), Vector3(10.0f, 20.0f, 0.0f));
    }
}

// Regression: a pop re-centred the heart's pivot without moving the heart,
// so every heart that had once popped sat half a heart to the left and the
// row overlapped. Hearts 1 and 2 pop (a loss of two, then the gain back);
// heart 1 pops twice, the second time already centred.
TEST_F(HeartBarTest, APoppedHeartStaysWhereTheRowPlacedIt)
{
    HeartBar* bar = MakeBar(0.0f);
    // Set before the first Step, so the row starts with three hearts and no maximum sequence runs.
    SetHearts(3, 3);
    Step(1);
    ASSERT_EQ(bar->get_Icons()->GetCount(), 3);
    // World corners are compared instead of positions: centring the pivot must move the transform
    // to keep the drawn heart in place.
    auto corners = [&](int32_t index) {
        System::ArrayOf<Vector3>* world = Sprite(bar, index)->get_WorldCorners();
        return std::vector<Vector3>{(*world)[0], (*world)[1], (*world)[2], (*world)[3]};
    };
    std::vector<std::vector<Vector3>> placed;
    for (int32_t index = 0; index < 3; ++index)
        placed.push_back(corners(index));
    for (int32_t hearts : {2, 1, 2, 3})
    {
        SetHearts(hearts, 3);
        // 30 frames are 0.5 s, twice the busy time, so each change is finished before the next one
        // is made.
        Step(30);
        ASSERT_EQ(bar->get_Shown(), hearts);
    }
    EXPECT_EQ(Sprite(bar, 0)->get_Pivot(), Kite::Pivot::Left) << "heart 0 never popped";
    for (int32_t index = 1; index < 3; ++index)
    {
        EXPECT_EQ(Sprite(bar, index)->get_Depth(), 2021) << index;
        EXPECT_EQ(Sprite(bar, index)->get_Pivot(), Kite::Pivot::Center) << index;
    }
    for (int32_t index = 0; index < 3; ++index)
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            // The tolerance allows for rounding when the position is recalculated for the new
            // pivot; a shift of half a heart is far larger.
            EXPECT_NEAR(corners(index)[corner].x, placed[index][corner].x, 1e-4f) << index << " " << corner;
            EXPECT_NEAR(corners(index)[corner].y, placed[index][corner].y, 1e-4f) << index << " " << corner;
        }
}

TEST_F(HeartBarTest, ALossOfThreeHeartsIsThreePopsEachAfterThePreviousStepsBusyTime)
{
    // Pops of a second: the busy time of 0.25 s (15 frames) frees the bar.
    HeartBar* bar = MakeBar(1.0f);
    // Steps that waited for the one-second pops would come 60 frames apart, at frames 1, 61 and
    // 121 at the earliest, and the third would miss the loop of 120 frames.
    Step(1);
    SetHearts(2, 5);
    std::vector<int> changeFrames;
    std::vector<int32_t> poppedIcons;
    int32_t last = bar->get_Shown();
    for (int frame = 1; frame <= 120; ++frame)
    {
        Step(1);
        if (bar->get_Shown() == last)
            continue;
        EXPECT_EQ(bar->get_Shown(), last - 1) << "one heart per step";
        last = bar->get_Shown();
        changeFrames.push_back(frame);
        // After a loss the new count is also the index of the heart just lost: going from 5 to 4
        // empties icon 4. A -1 marks a step whose icon did not pop.
        poppedIcons.push_back(Sprite(bar, last)->get_Depth() == 2021 ? last : -1);
    }
    ASSERT_EQ(changeFrames.size(), 3u);
    EXPECT_EQ(poppedIcons, (std::vector<int32_t>{4, 3, 2}));
    for (size_t step = 1; step < changeFrames.size(); ++step)
        EXPECT_GE(changeFrames[step] - changeFrames[step - 1], 15) << step;
    EXPECT_EQ(Sprites(bar), "heart_full heart_full heart_empty heart_empty heart_empty");
}

TEST_F(HeartBarTest, WhileTheBlockingPanelIsOpenChangesAndARaisedMaximumApplyAtOnce)
{
    MakePanelPrefab("UpgradeStation");
    // The panel is open before the bar's first frame, so both changes below meet it.
    ASSERT_NE(m_Ui->CreatePanel(Name("UpgradeStation")), nullptr);
    HeartBar* bar = MakeBar(1.0f);
    Step(1);

    SetHearts(2, 5);
    Step(1);
    // One frame is enough to go from 5 to 2; without the panel the bar would show 4 here.
    EXPECT_EQ(bar->get_Shown(), 2);
    EXPECT_EQ(Sprites(bar), "heart_full heart_full heart_empty heart_empty heart_empty");

    SetHearts(7, 7);
    Step(1);
    ASSERT_EQ(bar->get_Icons()->GetCount(), 7);
    // The row of seven is there after the first frame, and the hearts get one more to fill it.
    Step(1);
    EXPECT_EQ(bar->get_Shown(), 7);
    EXPECT_EQ(Sprites(bar), "heart_full heart_full heart_full heart_full heart_full heart_full heart_full");
    EXPECT_FALSE(bar->maximumRunning);
    EXPECT_FALSE((*bar->portraits)[0]->get_activeSelf());
    EXPECT_FALSE(bar->damageFlash->get_activeSelf());
}

TEST_F(HeartBarTest, ARaisedMaximumShowsThePortraitRebuildsAfterTheFirstDelayAndEndsAfterTheSecond)
{
    HeartBar* bar = MakeBar(0.0f);
    // Chosen before the maximum rises, because the sequence shows the portrait of the selected
    // character.
    m_Registry->set_SelectedCharacter(0);
    Step(1);
    SetHearts(6, 6);
    Step(1);
    EXPECT_TRUE(bar->maximumRunning);
    EXPECT_TRUE((*bar->portraits)[0]->get_activeSelf());
    // 26 frames after the change, still short of the 30 of the first delay; the ten frames that
    // follow cross it.
    Step(25);
    EXPECT_EQ(bar->get_Icons()->GetCount(), 5) << "the old row until the first delay";
    bool healed = false;
    for (int frame = 0; frame < 10; ++frame)
    {
        Step(1);
        healed |= bar->healFlash->get_activeSelf();
    }
    EXPECT_EQ(bar->get_Icons()->GetCount(), 6);
    EXPECT_EQ(bar->get_Shown(), 6);
    // This makes 66 frames since the change. The second delay therefore runs from the start of the
    // sequence: added to the first, it would end at 90.
    Step(30);
    EXPECT_FALSE(bar->maximumRunning);
    EXPECT_FALSE((*bar->portraits)[0]->get_activeSelf());
    EXPECT_FALSE(healed) << "the hearts that come with the maximum do not flash";
    EXPECT_EQ(Sprites(bar), "heart_full heart_full heart_full heart_full heart_full heart_full");
}
// Regression: deactivating the bar mid-step or mid-sequence ended the
// coroutines that clear its busy and maximum flags, so it ignored every
// later change.
TEST_F(HeartBarTest, ABarDeactivatedWhileAChangeRunsTakesTheNextChangesOnceActiveAgain)
{
    HeartBar* bar = MakeBar(5.0f);
    // Five seconds are 300 frames, so a busy flag left set would block the change made a few
    // frames later.
    bar->busyTime = 5.0f;
    Step(1);
    SetHearts(4, 5);
    Step(1);
    ASSERT_EQ(bar->get_Shown(), 4);
    bar->get_gameObject()->SetActive(false);
    bar->get_gameObject()->SetActive(true);
    SetHearts(3, 5);
    Step(1);
    EXPECT_EQ(bar->get_Shown(), 3) << "a step that the deactivation ended no longer holds the bar";

    // The same for a maximum sequence: its update is finished on the way out.
    SetHearts(6, 6);
    Step(1);
    ASSERT_TRUE(bar->maximumRunning);
    bar->get_gameObject()->SetActive(false);
    // No Step comes between the deactivation and these checks, so the new maximum must be taken
    // over during the deactivation itself.
    EXPECT_EQ(bar->get_Maximum(), 6);
    EXPECT_FALSE(bar->maximumRunning);
    bar->get_gameObject()->SetActive(true);
    Step(1);
    ASSERT_EQ(bar->get_Icons()->GetCount(), 6);
    EXPECT_EQ(bar->get_Shown(), 4) << "the first step from three hearts toward six";
}
} // namespace
} // namespace Nuvra::KiteTests
