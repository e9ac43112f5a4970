// The room stations in the arena: where the options stand, a visit with
// its approach sound, cooldown, returning and closing; the options' button
// and click input, the offers' payment and delivery (and the pay-out
// routine step by step), and the paid station
// that completes its room only once paid.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiNames.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Stations/InteractionStation.h"
#include "Game/World/Stations/OfferOption.h"
#include "Game/World/Stations/OfferPayoutRoutine.h"
#include "Game/World/Stations/OptionButton.h"
#include "Game/World/Stations/PaidOption.h"
#include "Game/World/Stations/PaidStation.h"
#include "Game/World/Stations/ShopStationLink.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Runs scenario functions inside a game arena and compares the lines they trace with an expected
// list, in order and text for text. Each scenario builds a StationWorld on its stack, calls
// stations, options and pay-out routines directly, and lets time pass through StepFrames. The
// fakes and the recording shop link collect side effects such as sounds, drops and completions,
// which the scenario then traces. Every expected line opens with the number of frames stepped so
// far, so adding or removing a step shifts the numbers of all later lines.
class StationTest : public CoreArenaTest
{
};

// Resource numbers as they key the fake run's m_Resources. The same numbers appear in the traces
// of the paid station and at the end of its icon names, so kCharge shows up there as "resource 7"
// and "ResourceIcon7".
constexpr int32_t kKeys = 0, kHealth = 1, kPower = 2, kMoney = 3, kMeta = 4, kCharge = 7;
// Pad buttons of a scripted pad with six axes: the directions.
constexpr int32_t kPadUp = 0, kPadRight = 1, kPadDown = 2;

// Says which stations are shop stations, and records what they are told.
struct RecordingShopLink : ShopStationLink
{
    // Compares by pointer, so while m_Shop is null no real station counts as a shop. A scenario
    // that wants purchases to go through must set m_Shop first; the pay-out scenario leaves it
    // null and still gets its drops.
    bool IsShopStation(InteractionStation* station) override { return station == m_Shop; }
    void OfferBought(InteractionStation*, ShopOffer* offer) override
    {
        // Keeps the kind alone, which is enough to check both the number and the order of
        // purchases.
        m_Bought.push_back("bought kind " + std::to_string(offer->kind));
    }
    NuvraEngine::Transform* GetDeliveryAnchor(InteractionStation*) override { return m_Anchor; }

    // Neither pointer is owned: the scenario creates the objects and points the link at them. A
    // null anchor is a valid setting, used to drive the pay-out into its error path.
    InteractionStation* m_Shop = nullptr;
    NuvraEngine::Transform* m_Anchor = nullptr;
    std::vector<std::string> m_Bought;
};

// The core, a current room with its record, a sleeping option prefab of
// the given class, a player collider and an input controller.
struct StationWorld
{
    StationWorld()
    {
        // Comes first because the next lines reach GameFlowController and EntityRegistry through
        // get_Instance, which needs the core to be there.
        MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
        GameFlowController::get_Instance()->set_GameMode(0);
        // Completions() searches for this object name inside the recorded call, so renaming the
        // room here without changing the text there would make every completion count 0.
        m_Room = GameObject::New(NewString("Station Room"))->AddComponent<Room>();
        m_Room->data = RoomData::New(0);
        EntityRegistry::get_Instance()->set_CurrentRoom(m_Room);
        m_Prefabs = GameObject::New(NewString("Prefabs"));
        // Objects parented below this one are inactive in the hierarchy although their own flag
        // stays on. A clone made without this parent is therefore awake at once, with no need to
        // switch it on.
        m_Prefabs->SetActive(false);
        m_Player = GameObject::New(NewString("Player Body"));
        m_Player->set_tag(NewString("Player"));
        m_PlayerCollider = m_Player->AddComponent<NuvraEngine::BoxCollider>();
        GameObject* inputObject = GameObject::New(NewString("Input"));
        m_Input = inputObject->AddComponent<InputController>();
        // Switched off once the component exists. The scenarios use the controller through m_Input
        // and choose between pad and mouse by writing gamepadActive themselves.
        inputObject->SetActive(false);
        // The link is shared state outside this object, so the one in place before is kept and put
        // back by the destructor. That destructor body runs before the members are destroyed, so
        // the game is no longer pointing at m_Link when it goes away.
        m_PreviousLink = SetShopStationLink(&m_Link);
    }
    ~StationWorld() { SetShopStationLink(m_PreviousLink); }
    // A copy would put the previous link back a second time, and the game would still be pointing
    // at the original's m_Link, not the copy's.
    StationWorld(const StationWorld&) = delete;
    StationWorld& operator=(const StationWorld&) = delete;

    // Builds an option of the given class below the sleeping root. Parenting comes before
    // AddComponent, so the component is added to an object that is already inactive in the
    // hierarchy. The prompts are children of the prefab, so a clone of the prefab brings its own
    // four and a colour change on one option leaves the others alone.
    template <class Option>
    GameObject* MakePrefab(const char* name)
    {
        GameObject* prefab = GameObject::New(NewString(name));
        prefab->get_transform()->set_parent(m_Prefabs->get_transform());
        auto* option = prefab->AddComponent<Option>();
        // Four prompts, each a widget so a flash shows in its colour.
        GameObject** prompts[4] = {&option->prompt0, &option->prompt1, &option->prompt2, &option->prompt3};
        for (int32_t i = 0; i < 4; ++i)
        {
            GameObject* prompt = GameObject::New(NewString(("Prompt " + std::to_string(i)).c_str()));
            prompt->get_transform()->set_parent(prefab->get_transform());
            prompt->AddComponent<Kite::ToolkitWidget>();
            *prompts[i] = prompt;
        }
        return prefab;
    }

    // The station object is created awake, so its component exists before the fields below are
    // filled in. It gets no panel here: a scenario calls GivePanel before CreateOptions, since the
    // options are placed under the panel.
    template <class Station>
    Station* AddStation(GameObject* prefab, int32_t count)
    {
        auto* station = GameObject::New(NewString("Station"))->AddComponent<Station>();
        station->optionPrefab = prefab;
        station->optionCount = count;
        station->available = true;
        // A short default that a scenario may override before calling StartCooldown; the visit
        // scenario lowers it to 0.3.
        station->cooldownTime = 0.5f;
        return station;
    }

    // A panel of the station's own, as the UI manager would make it.
    GameObject* GivePanel(InteractionStation* station)
    {
        GameObject* panel = GameObject::New(NewString("Panel"));
        station->set_Panel(panel);
        return panel;
    }

    // Matches the whole recorded call, so a sound whose name merely starts with the given one is
    // not counted. The list covers everything since the world was built, which is why the traced
    // numbers grow and never fall back.
    std::vector<std::string> Sounds(const char* name)
    {
        std::vector<std::string> found;
        for (const std::string& call : m_Fakes.m_Presentation.m_Calls)
            if (call == std::string("sound ") + name)
                found.push_back(call);
        return found;
    }
    size_t Completions()
    {
        // Counts since the start of the scenario too, so a final value of 1 also shows that the
        // room did not complete twice.
        return static_cast<size_t>(std::count(m_Fakes.m_Run.m_Calls.begin(), m_Fakes.m_Run.m_Calls.end(),
                                              std::string("complete Station Room")));
    }

    // The fakes are members, so they are in place before the constructor body creates the core,
    // and they outlast the destructor body that restores the link.
    FakeServices m_Fakes;
    RecordingShopLink m_Link;
    ShopStationLink* m_PreviousLink = nullptr;
    Room* m_Room = nullptr;
    GameObject* m_Prefabs = nullptr;
    GameObject* m_Player = nullptr;
    NuvraEngine::Collider* m_PlayerCollider = nullptr;
    InputController* m_Input = nullptr;
};

// The options under a panel: the index and place of each.
std::string OptionsText(GameObject* panel)
{
    std::string text;
    NuvraEngine::Transform* parent = panel->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = parent->GetChild(i);
        // Local position, so the text gives the slot inside the panel wherever the panel itself
        // stands.
        const Vector3 at = child->get_localPosition();
        char line[64];
        // Adding 0.0f turns a negative zero into a plain zero; without it a slot on an axis could
        // print as "-0" and fail the text comparison. The print is bounded by the buffer, which
        // has ample room for an index and two slot coordinates.
        std::snprintf(line, sizeof(line), "%s%d (%.0f, %.0f)", i > 0 ? "; " : "",
                      child->get_gameObject()->GetComponent<OptionButton>()->get_Index(), at.x + 0.0f, at.y + 0.0f);
        text += line;
    }
    return text;
}

// ---------------------------------------------------------------------------

void SlotsAndVisits(GameArena& arena)
{
    StationWorld world;
    GameObject* prefab = world.MakePrefab<OptionButton>("Option");
    arena.StepFrames(1);
    // Two options stand side by side at x -350 and 350. Other counts fill the slots top, right,
    // left, bottom in that order. The two odd counts pin the limits: 0 still gives one option and
    // 7 gives four.
    for (int32_t count : {2, 3, 0, 7})
    {
        auto* station = world.AddStation<InteractionStation>(prefab, count);
        GameObject* panel = world.GivePanel(station);
        station->CreateOptions();
        Trace("count %d: %s", count, OptionsText(panel).c_str());
        NuvraEngine::Object::Destroy(station->get_gameObject());
    }

    auto* station = world.AddStation<InteractionStation>(prefab, 1);
    GameObject* panel = world.GivePanel(station);
    // Lets a frame pass so that the visit starts on a station that has already been through one,
    // and the destroyed stations of the loop are gone.
    arena.StepFrames(1);
    // Captures by reference, so each call reads the state at that moment. Sounds and completions
    // are running totals; the other values are current ones.
    auto state = [&](const char* when) {
        Trace("%s: engaged %d, panel %d, controls hidden %d, completion %.1f, prompt sounds %zu, completions %zu", when,
              station->get_Engaged(), panel->get_activeSelf(), world.m_Input->get_ActionsBlocked(),
              station->completionTimer, world.Sounds(InteractionStation::kPromptSound).size(), world.Completions());
    };
    // The trigger callbacks are called by hand in place of the physics. Three stays after one
    // entry must leave the sound count at 1, which shows that the repeated stays do not replay it.
    station->OnTriggerEnter(world.m_PlayerCollider);
    for (int32_t i = 0; i < 3; ++i)
        station->OnTriggerStay(world.m_PlayerCollider);
    state("entered, stayed");
    // Something else hides the panel: the next stay shows it again.
    panel->SetActive(false);
    station->OnTriggerStay(world.m_PlayerCollider);
    state("hidden elsewhere, stayed");
    // Leaving starts the completion timer, traced as 0.4, while the completion itself is still to
    // come.
    station->OnTriggerExit(world.m_PlayerCollider);
    state("left");
    // Ten frames are less than the delay, so the timer is still running when the player returns.
    // Entering again must set it back to 0.0 and plays the second prompt sound.
    arena.StepFrames(10);
    station->OnTriggerEnter(world.m_PlayerCollider);
    state("back within the delay");
    // Forty frames would be long enough for the timer to run out, as the last part of this
    // scenario shows, so a completion count of 0 here proves that the return cancelled it.
    arena.StepFrames(40);
    state("stayed on");

    // A cooldown while the player stands inside: no engagement until it
    // ends (shorter than the completion delay, so the room waits).
    station->cooldownTime = 0.3f;
    // Ends the current engagement at once and starts the completion timer again. After ten frames
    // that timer reads 0.2 and a stay is still turned away.
    station->StartCooldown();
    station->OnTriggerStay(world.m_PlayerCollider);
    arena.StepFrames(10);
    station->OnTriggerStay(world.m_PlayerCollider);
    state("cooling, stayed");
    // Twenty frames in all cover the 0.3 cooldown but not the 0.4 completion delay. The next stay
    // therefore engages again, resets the timer before the room completes, and adds no third
    // sound, because the player never left.
    arena.StepFrames(10);
    station->OnTriggerStay(world.m_PlayerCollider);
    state("cooled, stayed");

    // Closed while engaged: controls back, panel gone, the room completes.
    station->SetAvailable(false);
    // Destroying an object takes effect at the end of the frame, so the panel can be seen as gone
    // only after this step.
    arena.StepFrames(1);
    Trace("closed: engaged %d, controls hidden %d, panel alive %d", station->get_Engaged(),
          world.m_Input->get_ActionsBlocked(), NuvraEngine::Object::op_Implicit(station->get_Panel()));
    // Closing also starts the completion delay; after these frames the room has completed exactly
    // once, for the first time in the scenario.
    arena.StepFrames(40);
    Trace("completions %zu", world.Completions());
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
}

TEST_F(StationTest, OptionsStandBySlotAndAVisitEngagesOnceWithOneSoundAndCompletesOnlyWhenLeftOrClosed)
{
    // The scenario's own checks are all in its trace, so a run that ended early is reported first,
    // with its log, before the lines are compared.
    const ArenaRun run = Run(&SlotsAndVisits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 count 2: 0 (-350, 50); 1 (350, 50)",
        "1 count 3: 0 (0, 350); 1 (350, 50); 2 (-350, 50)",
        "1 count 0: 0 (0, 350)",
        "1 count 7: 0 (0, 350); 1 (350, 50); 2 (-350, 50); 3 (0, -250)",
        "2 entered, stayed: engaged 1, panel 1, controls hidden 1, completion 0.0, prompt sounds 1, completions 0",
        "2 hidden elsewhere, stayed: engaged 1, panel 1, controls hidden 1, completion 0.0, prompt sounds 1, completions 0",
        "2 left: engaged 0, panel 0, controls hidden 0, completion 0.4, prompt sounds 1, completions 0",
        "12 back within the delay: engaged 1, panel 1, controls hidden 1, completion 0.0, prompt sounds 2, completions 0",
        "52 stayed on: engaged 1, panel 1, controls hidden 1, completion 0.0, prompt sounds 2, completions 0",
        "62 cooling, stayed: engaged 0, panel 0, controls hidden 0, completion 0.2, prompt sounds 2, completions 0",
        "72 cooled, stayed: engaged 1, panel 1, controls hidden 1, completion 0.0, prompt sounds 2, completions 0",
        "73 closed: engaged 0, controls hidden 0, panel alive 0",
        "113 completions 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The room's upgrade cards up while the player stands at a station: its
// panel steps aside for them (it drew over the cards) and comes back when
// they close; a station walked onto meanwhile waits for them too.
void StepsAsideForTheUpgradeCards(GameArena& arena)
{
    StationWorld world;
    GameObject* prefab = world.MakePrefab<OptionButton>("Option");
    UiManager* ui = GameObject::New(NewString("UI Manager"))->AddComponent<UiManager>();
    // The cards are found through the UI manager, so the panel needs both the object name built by
    // PanelObjectName and an entry in the manager's list.
    GameObject* cards = GameObject::New(PanelObjectName(NewString(UpgradePanel::kPanelName)));
    ui->panels->Add(cards->AddComponent<Kite::ToolkitPanel>());
    cards->SetActive(false);
    auto* station = world.AddStation<InteractionStation>(prefab, 1);
    GameObject* panel = world.GivePanel(station);
    auto* other = world.AddStation<InteractionStation>(prefab, 1);
    GameObject* otherPanel = world.GivePanel(other);
    // Nobody has visited this station yet, so its panel is put away by hand; otherwise the trace
    // could not tell a panel that waited from one that was simply never hidden.
    otherPanel->SetActive(false);
    arena.StepFrames(1);
    auto state = [&](const char* when) {
        Trace("%s: engaged %d, panel %d; other engaged %d, panel %d", when, station->get_Engaged(),
              panel->get_activeSelf(), other->get_Engaged(), otherPanel->get_activeSelf());
    };
    station->OnTriggerEnter(world.m_PlayerCollider);
    state("at the station");
    cards->SetActive(true);
    arena.StepFrames(1);
    // The first station was engaged before the cards came up and stays engaged with its panel
    // hidden. The second is entered while they are up and must not engage at all, neither on the
    // entry nor on the stay.
    station->OnTriggerStay(world.m_PlayerCollider);
    other->OnTriggerEnter(world.m_PlayerCollider);
    other->OnTriggerStay(world.m_PlayerCollider);
    arena.StepFrames(1);
    state("cards up, stayed");
    cards->SetActive(false);
    // No frame passes after the cards close: the next stay alone brings the first panel back and
    // engages the second station, without the player having to leave and enter again. Both lines
    // carry the same frame number, 3.
    station->OnTriggerStay(world.m_PlayerCollider);
    other->OnTriggerStay(world.m_PlayerCollider);
    state("cards closed, stayed");
}

TEST_F(StationTest, AStationsPanelStepsAsideWhileTheUpgradeCardsAreUp)
{
    const ArenaRun run = Run(&StepsAsideForTheUpgradeCards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 at the station: engaged 1, panel 1; other engaged 0, panel 0",
        "3 cards up, stayed: engaged 1, panel 0; other engaged 0, panel 0",
        "3 cards closed, stayed: engaged 1, panel 1; other engaged 1, panel 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

Nuvra::Joyline::ScriptedDeviceSource* s_Pads = nullptr;
// Set together with s_Pads by the Offers scenario, which must connect the pad before its first
// Tap.
uint64_t s_Pad = 0;

// Holds the button for one frame and releases it for another, so that a following tap of the same
// button is seen as a new press. Each tap costs two frames, which is why the trace goes from 2 to
// 4 over the first one.
void Tap(GameArena& arena, int32_t button)
{
    s_Pads->SetButton(s_Pad, button, true);
    arena.StepFrames(1);
    s_Pads->SetButton(s_Pad, button, false);
    arena.StepFrames(1);
}

// Builds an unsold offer. Payment 0 is money, 1 the counter kept under kMeta and 2 health; item
// matters for an upgrade and stays 0 otherwise. For example, Offer(4, 1, 2, 5, 7) sells upgrade 7
// for 5 health.
ShopOffer* Offer(int32_t kind, int32_t count, int32_t payment, int32_t price, int32_t item = 0)
{
    auto* offer = New<ShopOffer>();
    offer->sold = false;
    offer->kind = kind;
    offer->count = count;
    offer->currency = payment;
    offer->price = price;
    offer->itemId = item;
    return offer;
}

// Searches by the option's own index and not by its place among the children, since bought options
// disappear and shift the rest. Returns nullptr when no child has the index, so callers that use
// the result directly must ask for an option that is still there.
OfferOption* OptionAt(GameObject* panel, int32_t index)
{
    NuvraEngine::Transform* parent = panel->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (auto* option = parent->GetChild(i)->get_gameObject()->GetComponent<OfferOption>();
            Obj<OfferOption>(option) && option->get_Index() == index)
            return option;
    return nullptr;
}

// Which prompts an option shows, "-" for none.
std::string PromptsShown(OptionButton* option)
{
    std::string shown;
    GameObject* prompts[4] = {option->prompt0, option->prompt1, option->prompt2, option->prompt3};
    for (int32_t i = 0; i < 4; ++i)
        if (prompts[i]->get_activeSelf())
            shown += std::to_string(i);
    return shown.empty() ? "-" : shown;
}

// The drops asked for, each distinct request with its number.
std::string DropsText(const std::vector<std::string>& pickups)
{
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& pickup : pickups)
    {
        if (!runs.empty() && runs.back().first == pickup)
            ++runs.back().second;
        else
            runs.emplace_back(pickup, 1);
    }
    std::string text;
    for (const auto& [pickup, number] : runs)
        text += (text.empty() ? "" : "; ") + std::to_string(number) + " x " + pickup;
    return text.empty() ? "none" : text;
}

void Offers(GameArena& arena)
{
    StationWorld world;
    GameObject* prefab = world.MakePrefab<OfferOption>("Offer");
    GameObject* countObject = GameObject::New(NewString("Count"));
    countObject->get_transform()->set_parent(prefab->get_transform());
    prefab->GetComponent<OfferOption>()->countLabel = countObject->AddComponent<UILabel>();
    s_Pads = StartGameKitWithScriptedPads();
    s_Pad = s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    Joyline::JoylineKit::GetPlayer(0)->IsActiveThisFrame();
    GameObject* anchor = GameObject::New(NewString("Delivery Anchor"));
    // Drops are expected at this x and z and 0.66 higher, so they appear in the trace at 2 0.66 3.
    anchor->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
    world.m_Link.m_Anchor = anchor->get_transform();

    auto& resources = world.m_Fakes.m_Run.m_Resources;
    // Affordability by payment type, at and around the price.
    {
        auto* option = GameObject::New(NewString("Lone Offer"))->AddComponent<OfferOption>();
        struct Case
        {
            const char* m_Name;
            int32_t m_Payment;
            int32_t m_Resource;
            int32_t m_Amount;
        };
        const Case cases[] = {
            {"money equal", 0, kMoney, 20},    {"money short", 0, kMoney, 19}, {"counter equal", 1, kMeta, 20},
            {"counter short", 1, kMeta, 19},   {"health equal", 2, kHealth, 20}, {"health above", 2, kHealth, 21},
            {"unknown type 5", 5, kMoney, 99},
        };
        for (const Case& c : cases)
        {
            // Empties every resource first, so the answer can depend on nothing but the one amount
            // set next. Money and the counter suffice when equal to the price of 20, whereas
            // health must be above it: 20 is refused and 21 accepted. An unknown payment type is
            // refused however much there is, and logs an error.
            resources = {};
            resources[c.m_Resource] = c.m_Amount;
            option->offer = Offer(0, 1, c.m_Payment, 20);
            Trace("%s: %s", c.m_Name, option->CanAfford() ? "affordable" : "refused");
        }
        NuvraEngine::Object::Destroy(option->get_gameObject());
    }

    // The shop: three offers, and one more option past the four buttons.
    resources = {{kMoney, 25}, {kMeta, 10}, {kHealth, 6}};
    auto* shop = world.AddStation<InteractionStation>(prefab, 3);
    world.m_Link.m_Shop = shop;
    GameObject* panel = world.GivePanel(shop);
    shop->CreateOptions();
    OptionAt(panel, 0)->Setup(Offer(0, 500, 0, 20), shop);
    OptionAt(panel, 1)->Setup(Offer(0, 150, 1, 30), shop);
    OptionAt(panel, 2)->Setup(Offer(4, 1, 2, 5, 7), shop);
    // Added by hand because CreateOptions makes four options at most. With index 4 it has no
    // direction button and shows no prompt, so a click is the one way to buy it.
    OfferOption* extra = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab))
                             ->GetComponent<OfferOption>();
    extra->get_transform()->set_parent(panel->get_transform());
    extra->set_Index(4);
    extra->Setup(Offer(1, 1, 0, 1), shop);
    // Set before the frame is stepped, because the prompts traced below are those of controller
    // mode, where each option shows just the prompt with its own number.
    world.m_Input->gamepadActive = true;
    arena.StepFrames(1);
    for (int32_t index : {0, 1, 2, 4})
    {
        OfferOption* option = OptionAt(panel, index);
        Trace("option %d: prompts %s, count \"%s\"", index, PromptsShown(option).c_str(),
              Utf8(option->countLabel->get_text()).c_str());
    }
    // The option count is the number of children under the panel, so an option that was bought
    // still counts until a frame has passed and its destruction has taken effect.
    auto money = [&](const char* when) {
        Trace("%s: money %d, counter %d, health %d, options %d", when, resources[kMoney], resources[kMeta],
              resources[kHealth], panel->get_transform()->get_childCount());
    };

    Tap(arena, kPadUp);
    money("up: the 500 coins");
    Tap(arena, kPadRight);
    // Gives the refused prompt a few frames to change colour before it is read.
    arena.StepFrames(3);
    const NuvraEngine::Color flashed = OptionAt(panel, 1)->prompt1->GetComponent<Kite::ToolkitWidget>()->get_Color();
    money("right: the counter is short");
    // Prints 0.5 for any green clearly below full and 1.0 otherwise. The trace thus records that
    // the prompt turned reddish without depending on the exact shade the flash has reached by this
    // frame.
    Trace("refused prompt: red %.1f green %.1f", flashed.r, flashed.g < 0.95f ? 0.5f : 1.0f);
    // The same click that succeeds a little later does nothing here, because the controller is the
    // active input; health stays at 6.
    OptionAt(panel, 2)->OnClick();
    money("click in controller mode");
    // Down belongs to index 3, the bottom slot, and the shop was filled with three options, so
    // nothing may be paid.
    Tap(arena, kPadDown);
    money("down: no option of index 3");

    world.m_Input->gamepadActive = false;
    // Health goes from 6 to 1. The bought option is still counted in this line and the next, since
    // no frame passes between the clicks.
    OptionAt(panel, 2)->OnClick();
    money("click: the upgrade for health");
    extra->OnClick();
    money("click: the option past the buttons");
    // The offer refused earlier is now within reach: 40 minus 30 leaves 10. Money stays at 4,
    // because the 150 coins arrive as drops and are not added to the resources directly. The two
    // frames of the tap also clear the bought options, so the count falls to 0.
    resources[kMeta] = 40;
    world.m_Input->gamepadActive = true;
    Tap(arena, kPadRight);
    money("right: the 150 coins");
    // Long enough for the delays of all four pay-outs to end. The drops come in the order of the
    // purchases, and the 500 coins arrive as 100 drops worth 5 each.
    arena.StepFrames(40);
    Trace("drops: %s", DropsText(world.m_Fakes.m_Progression.m_Pickups).c_str());
    Trace("told: %s; reports: %s", ::testing::PrintToString(world.m_Link.m_Bought).c_str(),
          ::testing::PrintToString(world.m_Fakes.m_Analytics.m_Reports).c_str());

    // On a station that is no shop station nothing is paid.
    auto* other = world.AddStation<InteractionStation>(prefab, 1);
    GameObject* otherPanel = world.GivePanel(other);
    other->CreateOptions();
    OptionAt(otherPanel, 0)->Setup(Offer(0, 1, 0, 3), other);
    world.m_Input->gamepadActive = false;
    arena.StepFrames(1);
    OptionAt(otherPanel, 0)->OnClick();
    Trace("not a shop station: money %d, options %d", resources[kMoney], otherPanel->get_transform()->get_childCount());
}

TEST_F(StationTest, OffersAreBoughtByTheirButtonOrAClickPayByTypeAndAreDeliveredAsDrops)
{
    const ArenaRun run = Run(&Offers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 money equal: affordable",
        "1 money short: refused",
        "1 counter equal: affordable",
        "1 counter short: refused",
        "1 health equal: refused",
        "1 health above: affordable",
        "1 unknown type 5: refused",
        "2 option 0: prompts 0, count \"x500\"",
        "2 option 1: prompts 1, count \"x150\"",
        "2 option 2: prompts 2, count \"\"",
        "2 option 4: prompts -, count \"\"",
        "4 up: the 500 coins: money 5, counter 10, health 6, options 3",
        "9 right: the counter is short: money 5, counter 10, health 6, options 3",
        "9 refused prompt: red 1.0 green 0.5",
        "9 click in controller mode: money 5, counter 10, health 6, options 3",
        "11 down: no option of index 3: money 5, counter 10, health 6, options 3",
        "11 click: the upgrade for health: money 5, counter 10, health 1, options 3",
        "11 click: the option past the buttons: money 4, counter 10, health 1, options 3",
        "13 right: the 150 coins: money 4, counter 10, health 1, options 0",
        "53 drops: 100 x drop 3 5 1 1 0 at 2 0.66 3; 1 x drop 5 7 2 0 0 at 2 0.66 3; 1 x drop 0 0 2 0 0 at 2 0.66 3; "
        "150 x drop 3 1 1 1 0 at 2 0.66 3",
        "53 told: { \"bought kind 0\", \"bought kind 4\", \"bought kind 1\", \"bought kind 0\" }; reports: { "
        "\"purchase 0\", \"purchase 0\", \"purchase 2\", \"purchase 0\", \"purchase 1\" }",
        "54 not a shop station: money 4, options 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly one error for the unknown payment type and one for the station that is no shop, in
    // that order. The plain refusals for too little money, counter or health must log nothing.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("OfferOption: unknown payment type 5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("OfferOption: the option's station is not a shop station"), std::string::npos) << errors[1];
}

// ---------------------------------------------------------------------------

// One pay-out stepped by hand: the wait of its delay, then every drop in
// the second step, which ends it.
void PayOuts(GameArena& arena)
{
    StationWorld world;
    arena.StepFrames(1);
    GameObject* anchor = GameObject::New(NewString("Delivery Anchor"));
    anchor->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    world.m_Link.m_Anchor = anchor->get_transform();
    auto* station = world.AddStation<InteractionStation>(world.MakePrefab<OfferOption>("Offer"), 1);
    auto* option = GameObject::New(NewString("Pedestal"))->AddComponent<OfferOption>();
    // The routine yields a wait for this delay, but the test resumes it by hand, so its length has
    // no effect here. No frame is stepped after the first, which is why every line of the trace
    // starts with 1.
    option->deliveryDelay = 0.25f;
    struct Case
    {
        const char* m_Name;
        int32_t m_Kind;
        int32_t m_Count;
        int32_t m_Item;
    };
    // The counts lie on both sides of the switch to bundled coins: 300 becomes 100 drops worth 3
    // each, while 250 stays 250 drops worth 1. Kind 17 has no drop, so its pay-out runs to its end
    // and spawns nothing.
    const Case cases[] = {
        {"300 coins", 0, 300, 0}, {"250 coins", 0, 250, 0}, {"one coin", 0, 1, 0}, {"two keys", 1, 2, 0},
        {"an upgrade", 4, 1, 7},  {"kind 10", 10, 1, 0},    {"kind 16", 16, 1, 0}, {"kind 17", 17, 3, 0},
    };
    for (const Case& c : cases)
    {
        world.m_Fakes.m_Progression.m_Pickups.clear();
        // Each case needs a fresh offer because a pay-out may rewrite its count: the 300 coins
        // read back as 100 afterwards.
        option->offer = Offer(c.m_Kind, c.m_Count, 0, 1, c.m_Item);
        option->SetStation(station);
        OfferPayoutRoutine* routine = option->StartPayout();
        const bool first = routine->MoveNext();
        // A null result means that the step yielded something other than a timed wait, or nothing;
        // the trace shows it as "waits no".
        auto* wait = dynamic_cast<NuvraEngine::WaitForSeconds*>(routine->get_Current());
        // The state and the number of drops are copied before the second step, which changes both.
        // The copies prove that the routine was suspended in state 1 with nothing spawned yet.
        const int32_t waiting = routine->state;
        const size_t before = world.m_Fakes.m_Progression.m_Pickups.size();
        const bool second = routine->MoveNext();
        Trace("%s: %d then %d (state %d, waits %s, %zu drops before); count now %d; %s", c.m_Name, first, second,
              waiting, wait != nullptr ? "yes" : "no", before, option->offer->count,
              DropsText(world.m_Fakes.m_Progression.m_Pickups).c_str());
        // Read into a variable first, since the order in which call arguments are evaluated is not
        // fixed and the MoveNext in the next line could otherwise run before the state is read.
        const int32_t finished = routine->state;
        Trace("%s: finished %d, a further step %d", c.m_Name, finished, routine->MoveNext());
    }

    // A disposed routine spawns nothing; a reset is refused.
    world.m_Fakes.m_Progression.m_Pickups.clear();
    option->offer = Offer(1, 1, 0, 1);
    OfferPayoutRoutine* routine = option->StartPayout();
    routine->MoveNext();
    // Disposed while suspended at its wait, the point where a further step would otherwise have
    // spawned the key.
    routine->Dispose();
    Trace("disposed: %d, %s", routine->MoveNext(), DropsText(world.m_Fakes.m_Progression.m_Pickups).c_str());
    try
    {
        routine->Reset();
        Trace("reset: allowed");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        // The managed exception object travels inside the C++ one, so its type is tested on what
        // GetException returns.
        Trace("reset: %s", dynamic_cast<System::NotSupportedException*>(raised.GetException()) != nullptr
                               ? "not supported"
                               : "another exception");
    }

    // Without an offer or an anchor the step ends the routine with an error.
    option->offer = nullptr;
    // Without an offer the very first step ends the routine, before any wait. With an offer but no
    // anchor, the delay is still yielded and it is the second step that fails, with no drop asked
    // for.
    routine = option->StartPayout();
    const bool started = routine->MoveNext();
    Trace("no offer: %d, state %d", started, routine->state);
    option->offer = Offer(1, 1, 0, 1);
    world.m_Link.m_Anchor = nullptr;
    routine = option->StartPayout();
    routine->MoveNext();
    const bool paid = routine->MoveNext();
    Trace("no anchor: %d, state %d, %s", paid, routine->state, DropsText(world.m_Fakes.m_Progression.m_Pickups).c_str());
}

TEST_F(StationTest, APayOutWaitsItsDelayThenSpawnsEveryDropOfItsOfferInOneStep)
{
    const ArenaRun run = Run(&PayOuts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 300 coins: 1 then 0 (state 1, waits yes, 0 drops before); count now 100; 100 x drop 3 3 1 1 0 at 1 2.66 3",
        "1 300 coins: finished -1, a further step 0",
        "1 250 coins: 1 then 0 (state 1, waits yes, 0 drops before); count now 250; 250 x drop 3 1 1 1 0 at 1 2.66 3",
        "1 250 coins: finished -1, a further step 0",
        "1 one coin: 1 then 0 (state 1, waits yes, 0 drops before); count now 1; 1 x drop 3 1 1 0 0 at 1 2.66 3",
        "1 one coin: finished -1, a further step 0",
        "1 two keys: 1 then 0 (state 1, waits yes, 0 drops before); count now 2; 2 x drop 0 0 2 1 0 at 1 2.66 3",
        "1 two keys: finished -1, a further step 0",
        "1 an upgrade: 1 then 0 (state 1, waits yes, 0 drops before); count now 1; 1 x drop 5 7 2 0 0 at 1 2.66 3",
        "1 an upgrade: finished -1, a further step 0",
        "1 kind 10: 1 then 0 (state 1, waits yes, 0 drops before); count now 1; 1 x drop 18 0 2 0 0 at 1 2.66 3",
        "1 kind 10: finished -1, a further step 0",
        "1 kind 16: 1 then 0 (state 1, waits yes, 0 drops before); count now 1; 1 x drop 29 0 2 0 0 at 1 2.66 3",
        "1 kind 16: finished -1, a further step 0",
        "1 kind 17: 1 then 0 (state 1, waits yes, 0 drops before); count now 3; none",
        "1 kind 17: finished -1, a further step 0",
        "1 disposed: 0, none",
        "1 reset: not supported",
        "1 no offer: 0, state -1",
        "1 no anchor: 0, state -1, none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // One error for each of the two broken set-ups. The kind without a drop and the disposed
    // routine must stay silent.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("OfferPayoutRoutine: no offer to pay out"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("OfferPayoutRoutine: no delivery anchor"), std::string::npos) << errors[1];
}

// ---------------------------------------------------------------------------

void Paid(GameArena& arena)
{
    StationWorld world;
    struct Source
    {
        int32_t m_Index;
        int32_t m_Character;
    };
    // Indices 0 to 3 cover the four usual resources, and index 3 is repeated with character 3 to
    // show its switch to resource 7 and row 4. The last two lie outside the slots and fall back to
    // health, with the index itself as the row.
    for (Source source : {Source{0, 0}, Source{1, 0}, Source{2, 0}, Source{3, 0}, Source{3, 3}, Source{5, 0},
                          Source{-1, 3}})
    {
        int32_t resource = -1, row = -1;
        PaidOption::PriceSource(source.m_Index, source.m_Character, resource, row);
        Trace("index %d, character %d: resource %d, row %d", source.m_Index, source.m_Character, resource, row);
    }

    // The price rows: row r draws in [r + 2, r + 3]; the charge
    // character's section holds the one price 10 r + 1.
    auto* data = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    // Section 0 holds the ordinary rows and section 1 those of the charge character. Seven rows
    // reach past row 4, the highest one that the options below use.
    data->PriceRowsByCharacter = Nuvra::Vorpex::NewArray<LevelDatabase::RowList*>(2);
    for (int32_t section = 0; section < 2; ++section)
    {
        auto* rows = New<LevelDatabase::RowList>();
        for (int32_t row = 0; row < 7; ++row)
        {
            // Single-valued ranges make the drawn prices exact in the trace: rows 0, 1, 2 and 4 of
            // the second section give 1, 11, 21 and 41. The two-valued ranges of the first are for
            // the draw test.
            auto* range = Nuvra::Vorpex::NewArray<int32_t>(2);
            (*range)[0] = section == 0 ? row + 2 : 10 * row + 1;
            (*range)[1] = section == 0 ? row + 3 : 10 * row + 1;
            rows->Add(range);
        }
        (*data->PriceRowsByCharacter)[section] = rows;
    }
    Kite::KiteAtlas* atlas = Kite::KiteAtlas::New();
    atlas->sprites = New<System::Collections::Generic::List<Kite::KiteSpriteData*>>();
    for (const char* name : {"ResourceIcon0", "ResourceIcon1", "ResourceIcon2", "ResourceIcon3"})
        atlas->sprites->Add(Kite::KiteSpriteData::New(NewString(name), 0, 0, 8, 8));
    GameObject* prefab = world.MakePrefab<PaidOption>("Paid");
    GameObject* iconObject = GameObject::New(NewString("Icon"));
    iconObject->get_transform()->set_parent(prefab->get_transform());
    auto* icon = iconObject->AddComponent<Kite::KiteSprite>();
    icon->set_Atlas(atlas);
    prefab->GetComponent<PaidOption>()->resourceIcon = icon;
    arena.StepFrames(1);

    std::set<int32_t> drawn;
    auto* option = GameObject::New(NewString("Draws"))->AddComponent<PaidOption>();
    // The row follows from the index, so this must precede SetupPrice. Row 2 of the first section
    // is the range 4 to 5.
    option->set_Index(2);
    // Draws are random, so the values go into a set, which drops repeats and sorts them. If 4 and
    // 5 are about equally likely, missing one of them in 200 draws is practically impossible, and
    // the trace shows that both ends of the range can occur.
    for (int32_t i = 0; i < 200; ++i)
    {
        option->SetupPrice();
        drawn.insert(option->get_Price());
    }
    Trace("row 2 draws: %s", ::testing::PrintToString(drawn).c_str());

    auto& resources = world.m_Fakes.m_Run.m_Resources;
    // Set against the prices 1, 11, 21 and 41: health 1 and charge 41 match theirs exactly and are
    // affordable, while 3 keys and 0 power fall short.
    resources = {{kKeys, 3}, {kHealth, 1}, {kPower, 0}, {kMoney, 50}, {kCharge, 41}};
    // Character 3: index 3 pays charge from the charge character's rows,
    // whose icon the atlas lacks.
    EntityRegistry::get_Instance()->set_SelectedCharacter(3);
    auto* station = world.AddStation<PaidStation>(prefab, 4);
    GameObject* panel = world.GivePanel(station);
    // The selected character is set before this call because it decides the resource and the price
    // section of the new options.
    station->CreateOptions();
    station->Engage(false);
    arena.StepFrames(1);
    for (int32_t i = 0; i < panel->get_transform()->get_childCount(); ++i)
    {
        auto* paid = panel->get_transform()->GetChild(i)->GetComponent<PaidOption>();
        Trace("option %d: resource %d, price %d, icon %s, affordable %d", paid->get_Index(), paid->resource,
              paid->get_Price(), Utf8(paid->resourceIcon->get_SpriteName()).c_str(), paid->CanAfford());
    }

    // Left before paying: the completion timer ends, the room stays open.
    station->Disengage();
    // Well past the completion delay, which would have completed the room at an ordinary station.
    arena.StepFrames(40);
    Trace("left unpaid: completions %zu, paid %d", world.Completions(), station->paid);

    // Power is short: refused. Health costs more than there is, yet pays.
    station->Engage(false);
    // Raised just before the payment, so that the two zeros in the trace show the payment clearing
    // them.
    world.m_Room->data->ContentFlag2 = true;
    world.m_Room->data->ContentFlag13 = true;
    // Searches by index on each call, so it does not rely on the order of the children.
    auto optionOf = [&](int32_t index) -> PaidOption* {
        for (int32_t i = 0; i < panel->get_transform()->get_childCount(); ++i)
            if (auto* paid = panel->get_transform()->GetChild(i)->GetComponent<PaidOption>(); paid->get_Index() == index)
                return paid;
        return nullptr;
    };
    // Power is 0 and the price 21: nothing may be taken and the station must stay unpaid.
    optionOf(2)->Press(false);
    Trace("power refused: power %d, paid %d", resources[kPower], station->paid);
    // Read before the press, because paying closes the station and the option may not be there to
    // ask afterwards.
    const int32_t healthPrice = optionOf(0)->get_Price();
    // Health 1 pays a price of 1 and ends at 0. A shop offer would refuse that, since it wants
    // health above the price.
    optionOf(0)->Press(true);
    Trace("health paid: health %d (price %d), paid %d, available %d, flags %d %d", resources[kHealth], healthPrice,
          station->paid, station->available, world.m_Room->data->ContentFlag2, world.m_Room->data->ContentFlag13);
    // With the station paid and closed, the completion that was held back earlier now goes
    // through, once.
    arena.StepFrames(40);
    Trace("completions %zu", world.Completions());
    // Undoes the switch to character 3 made above.
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
}

TEST_F(StationTest, APaidStationDrawsItsPricesByIndexAndCompletesItsRoomOnlyOncePaid)
{
    const ArenaRun run = Run(&Paid);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 index 0, character 0: resource 1, row 0",
        "0 index 1, character 0: resource 0, row 1",
        "0 index 2, character 0: resource 2, row 2",
        "0 index 3, character 0: resource 3, row 3",
        "0 index 3, character 3: resource 7, row 4",
        "0 index 5, character 0: resource 1, row 5",
        "0 index -1, character 3: resource 1, row -1",
        "1 row 2 draws: { 4, 5 }",
        "2 option 0: resource 1, price 1, icon ResourceIcon1, affordable 1",
        "2 option 1: resource 0, price 11, icon ResourceIcon0, affordable 0",
        "2 option 2: resource 2, price 21, icon ResourceIcon2, affordable 0",
        "2 option 3: resource 7, price 41, icon ResourceIcon7, affordable 1",
        "42 left unpaid: completions 0, paid 0",
        "42 power refused: power 0, paid 0",
        "42 health paid: health 0 (price 1), paid 1, available 0, flags 0 0",
        "82 completions 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The missing icon is logged once, by the one option whose setup found
    // no sprite; its name is set all the same.
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Four options were set up but three of them found their icon, so a second error would mean
    // that the missing one is reported repeatedly or that a wrong name is looked up.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("PaidOption: the atlas has no icon sprite ResourceIcon7"), std::string::npos) << errors[0];
}
} // namespace
} // namespace Game::Testing
