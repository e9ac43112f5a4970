// The two-button hold on a live player: the keyboard's single button that
// holds both flags, the bar that fills in duration / 3 seconds of the
// player's time and completes the held action once, the release's state 14
// sent once, one button held alone (the action state reset every frame),
// a disabled button that drops the held items and both flags, and a dead
// player. The key codes a hint can show, as a table.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Run/Room.h"
#include "Game/World/Hold/DualHoldInput.h"
#include "Game/World/Hold/HoldProgressBar.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/Game/FakeServices.h"

#include "Classes/Headless/ReplayFile.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class DualHoldInputTests : public CoreArenaTest
{
};

constexpr int32_t kFirstKey = 113;
constexpr int32_t kSecondKey = 102;

void SetKey(GameArena& arena, int32_t code, bool down)
{
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = code;
    key.m_Input.m_Wired = down;
    arena.Feed(key);
}

void TraceHoldLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    for (const char* kept : {"Hold", "Player: the held action"})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

struct HoldWorld
{
    PlayerCharacter* m_Player;
    HoldProgressBar* m_Bar;
};

HoldWorld MakeHoldWorld(GameArena& arena)
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    StartGameKitWithScriptedPads();
    arena.StepFrames(1);
    HoldWorld world{};
    world.m_Player = EntityRegistry::get_Instance()->GetPlayer();
    GameObject* item = GameObject::New(NewString("Held Item"));
    item->SetActive(false);
    world.m_Player->heldItemPrefab = item;
    // Woken with its bar set, as the HUD's prefab has it.
    GameObject* barObject = GameObject::New(NewString("Hold Bar"));
    barObject->SetActive(false);
    Kite::KiteProgressBar* progress = barObject->AddComponent<Kite::KiteProgressBar>();
    world.m_Bar = barObject->AddComponent<HoldProgressBar>();
    world.m_Bar->bar = progress;
    world.m_Bar->duration = 3.0f;
    barObject->SetActive(true);
    return world;
}

// A button of the mode; the arena's shell is a touch platform, where the
// on-screen buttons drive the flags, so the button reads the keys as on a
// desktop.
DualHoldInput* MakeButton(const char* name, int32_t mode)
{
    GameObject* own = GameObject::New(NewString(name));
    own->SetActive(false);
    DualHoldInput* button = own->AddComponent<DualHoldInput>();
    button->mode = mode;
    own->SetActive(true);
    button->isMobile = false;
    return button;
}

// One frame, with the bar ticked as the HUD does while both flags are set.
void Frame(GameArena& arena, HoldWorld& world)
{
    arena.StepFrames(1);
    if (DualHoldInput::get_HeldA() && DualHoldInput::get_HeldB() && world.m_Bar->get_gameObject()->get_activeSelf())
        world.m_Bar->Tick();
}

void HoldsUntilComplete(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceHoldLine);
    HoldWorld world = MakeHoldWorld(arena);
    PlayerCharacter* player = world.m_Player;
    Trace("bar hidden on wake %d", !world.m_Bar->get_gameObject()->get_activeSelf());
    MakeButton("Hold Button", 2);

    // The second key alone holds both flags through the single button.
    SetKey(arena, kSecondKey, true);
    Frame(arena, world);
    Trace("held %d %d, state %d, locked %d", DualHoldInput::get_HeldA(), DualHoldInput::get_HeldB(),
          player->get_HoldState(), player->controlsLocked);
    world.m_Bar->get_gameObject()->SetActive(true);
    // Half a second at the player's time factor 0.5: a quarter of the bar.
    player->timeFactor = 0.5f;
    for (int i = 0; i < 30; ++i)
        Frame(arena, world);
    Trace("after 0.5 s at factor 0.5: %.2f", world.m_Bar->get_Value());
    player->timeFactor = 1.0f;
    int frames = 0;
    while (world.m_Bar->get_gameObject()->get_activeSelf() && frames < 200)
    {
        Frame(arena, world);
        ++frames;
    }
    Trace("complete after %d more frames: bar %.2f shown %d, items %d, hold flag %d", frames,
          world.m_Bar->get_Value(), world.m_Bar->get_gameObject()->get_activeSelf(), player->IsHoldingItem(0),
          EntityRegistry::get_Instance()->get_AchievementManager()->holdFlag);
    // Still held: the hidden bar is not ticked again.
    for (int i = 0; i < 60; ++i)
        Frame(arena, world);
    Trace("held on: actions completed %d", player->heldActionsCompleted);

    // Let go: state 14, once.
    SetKey(arena, kSecondKey, false);
    for (int i = 0; i < 5; ++i)
        Frame(arena, world);
    Trace("released: held %d %d, state %d, locked %d", DualHoldInput::get_HeldA(), DualHoldInput::get_HeldB(),
          player->get_HoldState(), player->controlsLocked);
}

TEST_F(DualHoldInputTests, TheSingleButtonHoldsBothFillsTheBarOnPlayerTimeAndCompletesOnce)
{
    const ArenaRun run = Run(&HoldsUntilComplete);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frames of 1/60 s: a quarter in 30 frames at factor 0.5, the other
    // three quarters in 45 at factor 1 (duration 3: one second in all).
    const std::vector<std::string> expected = {
        "1 bar hidden on wake 1",
        "1 log: Hold: both held",
        "2 held 1 1, state 15, locked 1",
        "32 after 0.5 s at factor 0.5: 0.25",
        "77 log: Hold bar: complete",
        "77 log: Player: the held action completes",
        "77 complete after 45 more frames: bar 0.00 shown 0, items 0, hold flag 1",
        "137 held on: actions completed 1",
        "137 log: Hold: released",
        "142 released: held 0 0, state 14, locked 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void OneButtonAndTheDead(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceHoldLine);
    HoldWorld world = MakeHoldWorld(arena);
    PlayerCharacter* player = world.m_Player;
    // The first action's button; it hides itself with keyboard prompts, so
    // its frame is run by hand.
    DualHoldInput* first = MakeButton("Hold Button A", 0);
    Trace("mode 0 shown with keyboard prompts %d", first->get_gameObject()->get_activeSelf());
    SetKey(arena, kFirstKey, true);
    arena.StepFrames(1);
    const int32_t resets = player->get_ActionResets();
    for (int i = 0; i < 4; ++i)
    {
        first->Update();
        arena.StepFrames(1);
    }
    Trace("one held: %d %d, resets in 4 frames %d, item %d", DualHoldInput::get_HeldA(), DualHoldInput::get_HeldB(),
          player->get_ActionResets() - resets, player->IsHoldingItem(0));

    // Disabling a button hides the items of the set flags and clears both.
    DualHoldInput::set_HeldB(true);
    first->get_gameObject()->SetActive(true);
    first->get_gameObject()->SetActive(false);
    Trace("disabled: held %d %d, item %d", DualHoldInput::get_HeldA(), DualHoldInput::get_HeldB(),
          player->IsHoldingItem(0));
    SetKey(arena, kFirstKey, false);

    // A dead player: state 7 and the room's entry lock released.
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->set_EntryLocked(true);
    EntityRegistry::get_Instance()->CurrentRoom = room;
    player->isDead = true;
    first->Update();
    Trace("dead: state %d, entry lock %d", player->get_HoldState(), room->get_EntryLocked());
}

TEST_F(DualHoldInputTests, OneButtonResetsTheActionStateEveryFrameAndADisabledButtonDropsBothFlags)
{
    const ArenaRun run = Run(&OneButtonAndTheDead);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 mode 0 shown with keyboard prompts 0",
        "6 one held: 1 0, resets in 4 frames 4, item 1",
        "6 disabled: held 0 0, item 0",
        "6 dead: state 7, entry lock 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST(DualHoldKeyCodes, OnlyDigitsLettersAndFunctionKeysAreUsableAndDigitsShowTheirDigit)
{
    struct Case
    {
        int32_t m_Code;
        bool m_Usable;
        const char* m_Text;
    };
    const std::vector<Case> cases = {
        {47, false, "/"}, {48, true, "0"},  {57, true, "9"},  {58, false, ":"}, {96, false, "`"},
        {97, true, "a"},  {120, true, "x"}, {126, true, "~"}, {127, false, "\x7f"}, {281, false, "?"},
        {282, true, "?"}, {299, true, "?"}, {300, false, "?"},
    };
    for (const Case& c : cases)
    {
        char buffer[2];
        EXPECT_EQ(DualHoldInput::IsUsableKeyCode(c.m_Code), c.m_Usable) << c.m_Code;
        EXPECT_STREQ(DualHoldInput::KeyText(c.m_Code, buffer), c.m_Text) << c.m_Code;
    }
}
} // namespace
} // namespace Game::Testing
