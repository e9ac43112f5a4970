// The world's small records and utilities in the running arena: prefab
// placements found and not found, popup labels that stay distinct, the
// operating-system version probe, the control-mode switch with one object,
// and the persistent value holder's single instance.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Util/ControlModeSwitch.h"
#include "Game/World/Util/DeviceInfoUtil.h"
#include "Game/World/Util/PersistentValueHolder.h"
#include "Game/World/Util/PopupLabelUtil.h"
#include "Game/World/Util/PrefabPlacement.h"
#include "Game/World/Util/SliderTimingBinding.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Kits/Kite/Controls/KiteProgressBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Adds nothing to the base and groups these tests. Each one passes a scenario function to Run,
// asserts exit code 0 and then compares the trace. The number opening a trace line is the count of
// frames stepped so far, so an extra StepFrames changes the expected texts.
class WorldUtilTest : public CoreArenaTest
{
};

// Asks the engine's own conversion instead of comparing with null, because a pointer such as
// s_Second keeps its value after its object has been removed.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// To a tenth, without the sign of a rounding error around 0.
double Tenths(float value) { return std::round(value * 10.0) / 10.0 + 0.0; }

// ---------------------------------------------------------------------------

void Places(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    // Both placements come after this one frame, hence the 1 that opens both expected lines.
    arena.StepFrames(1);
    // The numbers are position, Euler angles in degrees and scale. The components of position and
    // scale all differ, so exchanged axes would show. A turn of 90 about y takes forward from (0,
    // 0, 1) to (1, 0, 0).
    const PrefabPlacement known(NewString("Level/"), NewString("RemainsObject"), 1.0f, 2.0f, 3.0f, 0.0f, 90.0f, 0.0f,
                                2.0f, 1.0f, 0.5f);
    GameObject* placed = known.Spawn();
    // A failed placement is traced rather than dereferenced, so it appears as a trace mismatch and
    // the unknown case still runs.
    if (placed == nullptr)
    {
        Trace("known: nothing placed");
    }
    else
    {
        NuvraEngine::Transform* t = placed->get_transform();
        const Vector3 p = t->get_position();
        const Vector3 f = t->get_forward();
        const Vector3 s = t->get_localScale();
        // The turn can leave a tiny negative component that would print as -0.0; Tenths rounds it
        // and adds 0.0, which makes it 0.0.
        Trace("known: %s at (%.1f, %.1f, %.1f) facing (%.1f, %.1f, %.1f) scaled (%.1f, %.1f, %.1f)",
              Utf8(placed->get_name()).c_str(), Tenths(p.x), Tenths(p.y), Tenths(p.z), Tenths(f.x), Tenths(f.y),
              Tenths(f.z), Tenths(s.x), Tenths(s.y), Tenths(s.z));
    }
    const PrefabPlacement unknown(NewString("Level/"), NewString("NoSuchProp"), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  1.0f, 1.0f, 1.0f);
    Trace("unknown: %s", unknown.Spawn() == nullptr ? "null" : "placed");
}

TEST_F(WorldUtilTest, APlacementPutsItsPrefabAtItsPoseAndAnUnknownNameLogsTheNameAndGivesNull)
{
    const ArenaRun run = Run(&Places);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 known: RemainsObject(Clone) at (1.0, 2.0, 3.0) facing (1.0, 0.0, 0.0) scaled (2.0, 1.0, 0.5)",
        "1 unknown: null",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // One error line holding the name is enough; the wording and other errors are not checked.
    bool named = false;
    for (const std::string& line : ErrorsAfterStartUp(run))
        named = named || line.find("NoSuchProp") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

PopupLabelItem* Item(const char* name, std::vector<const char*> texts)
{
    auto* item = Nuvra::Vorpex::New<PopupLabelItem>();
    item->name = NewString(name);
    // Without texts the field stays as New left it and no empty list is assigned, so
    // FromSubList(1, items) meets an item whose list was not set.
    if (!texts.empty())
    {
        item->texts = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
        for (const char* text : texts)
            item->texts->Add(NewString(text));
    }
    return item;
}

// The quotation marks make trailing blanks visible, which matters because equal labels differ only
// in those. The array must not be null, so each utility call traced below has to return one even
// for a missing list.
std::string Quoted(PopupLabelUtil::Labels* labels)
{
    std::string text;
    for (int32_t i = 0; i < labels->GetLength(); ++i)
        text += (i == 0 ? "\"" : ", \"") + Utf8((*labels)[i]) + "\"";
    return text;
}

void Labels(GameArena&)
{
    // Item 0 has a repeated text, and item 1 shares its name but has no texts, so one list serves
    // both the name labels and the text labels.
    auto* items = Nuvra::Vorpex::New<PopupLabelUtil::ItemList>();
    items->Add(Item("A", {"x", "x", "y"}));
    items->Add(Item("A", {}));
    Trace("two named A: %s", Quoted(PopupLabelUtil::FromList(items)).c_str());
    Trace("no list: %s", Quoted(PopupLabelUtil::FromList(nullptr)).c_str());
    Trace("texts of item 0: %s", Quoted(PopupLabelUtil::FromSubList(0, items)).c_str());
    Trace("item without texts: %s", Quoted(PopupLabelUtil::FromSubList(1, items)).c_str());
    // The list has two items, so 2 is the first index outside it.
    Trace("index past the list: %s", Quoted(PopupLabelUtil::FromSubList(2, items)).c_str());
    Trace("no list of items: %s", Quoted(PopupLabelUtil::FromSubList(0, nullptr)).c_str());
}

TEST_F(WorldUtilTest, PopupLabelsStartWithTheHeadAndEqualNamesStayDistinct)
{
    const ArenaRun run = Run(&Labels);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // In these results an entry carries as many trailing blanks as its position in the list: "x"
    // at 0, "x " at 1, "y  " at 2. The y gets its two blanks although no other text equals it.
    const std::vector<std::string> expected = {
        "0 two named A: \"None\", \"A\", \"A \"",
        "0 no list: \"None\"",
        "0 texts of item 0: \"None\", \"x\", \"x \", \"y  \"",
        "0 item without texts: \"None\"",
        "0 index past the list: \"None\"",
        "0 no list of items: \"None\"",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

const char* s_Description = "";

// Stands in for the engine's getter. It is registered as a plain function and can't carry state,
// so it reads the text from s_Description at the moment of the call.
System::String* Description() { return NewString(s_Description); }

void OsVersions(GameArena&)
{
    // Must come before the first GetOsMajorVersion call, so that the version is read from the
    // texts below and not from the machine running the test.
    Nuvra::RegisterInternalCall("NuvraEngine.SystemInfo::get_operatingSystem", &Description);
    // Covers a usual version, a letter ahead of the digit, a version of two digits, a name with
    // nothing after it, a version without a name, and an empty text.
    for (const char* description : {"Linux 6.1.0-18-amd64", "Linux rc6", "Linux 10.2", "Linux ", "7.3", ""})
    {
        s_Description = description;
        // %g prints a whole number without decimals, so 6 appears as "6", as the expected lines
        // have it.
        Trace("\"%s\": %g", description, static_cast<double>(DeviceInfoUtil::GetOsMajorVersion()));
    }
}

TEST_F(WorldUtilTest, TheOsMajorVersionIsTheFirstDigitAfterTheSystemNameAndZeroForALetter)
{
    const ArenaRun run = Run(&OsVersions);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One digit only: a version of 10 reads as 1.
    const std::vector<std::string> expected = {
        "0 \"Linux 6.1.0-18-amd64\": 6", "0 \"Linux rc6\": 0", "0 \"Linux 10.2\": 1",
        "0 \"Linux \": 0",               "0 \"7.3\": 7",       "0 \"\": 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

InputController* s_Input;
GameObject* s_TouchHint;

void SwitchesMode(GameArena& arena)
{
    FakeServices fakes;
    s_Input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    s_TouchHint = GameObject::New(NewString("Touch Hint"));
    // Only touchObject is assigned, and this happens before the first frame is stepped. The
    // component's other fields stay as they were created, which is the case under test.
    GameObject::New(NewString("Switch"))->AddComponent<ControlModeSwitch>()->touchObject = s_TouchHint;
    arena.StepFrames(1);
    Trace("touch: hint %s", s_TouchHint->get_activeSelf() ? "shown" : "hidden");
    // The flag alone is not expected to move the hint; each change is followed by one frame before
    // the hint is read.
    s_Input->gamepadActive = true;
    arena.StepFrames(1);
    Trace("gamepad: hint %s", s_TouchHint->get_activeSelf() ? "shown" : "hidden");
    // Going back shows that the switch also turns the hint on again, not just off.
    s_Input->gamepadActive = false;
    arena.StepFrames(1);
    Trace("touch again: hint %s", s_TouchHint->get_activeSelf() ? "shown" : "hidden");
}

TEST_F(WorldUtilTest, TheModeSwitchWithOnlyItsTouchObjectStillFollowsTheMode)
{
    const ArenaRun run = Run(&SwitchesMode);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 touch: hint shown", "2 gamepad: hint hidden",
                                               "3 touch again: hint shown"};
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

PersistentValueHolder* s_First;
GameObject* s_Second;
GameObject* s_Scene;

void HoldsOneValue(GameArena& arena)
{
    FakeServices fakes;
    // The scenario has placed no holder yet, so this call has to make one. The value 7 set on it
    // tells this holder from a new one in the later traces.
    s_First = PersistentValueHolder::get_Instance();
    s_First->value = 7;
    Trace("made: %s, value %d, same again %d", Utf8(s_First->get_gameObject()->get_name()).c_str(),
          PersistentValueHolder::GetValue(), PersistentValueHolder::get_Instance() == s_First);
    // A scene's own holder wakes under its scene root: it hands its place
    // to the first and goes.
    s_Scene = GameObject::New(NewString("Scene Root"));
    s_Second = GameObject::New(NewString("Scene Holder"));
    // The parent is set before the component is added, so the second holder is already under the
    // scene root when it wakes and has a place to hand over.
    s_Second->get_transform()->set_parent(s_Scene->get_transform());
    s_Second->AddComponent<PersistentValueHolder>();
    arena.StepFrames(1);
    // Reading the parent's name relies on the handover: without a parent, the first holder would
    // break this line instead of giving a mismatch. The value must still be 7, since the first
    // holder is the one that stays.
    Trace("second woke: second %s, first under %s, value %d", Alive(s_Second) ? "kept" : "removed",
          Utf8(s_First->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
          PersistentValueHolder::GetValue());
    // While the game closes a new holder is an error.
    NuvraEngine::Object::DestroyImmediate(s_First->get_gameObject());
    // The flag is static and would outlast this scenario, so it is set back right after the one
    // call that needs it.
    PersistentValueHolder::closing = true;
    PersistentValueHolder::get_Instance();
    PersistentValueHolder::closing = false;
}

TEST_F(WorldUtilTest, TheHolderMakesItselfOnceAndASecondOneGivesWay)
{
    const ArenaRun run = Run(&HoldsOneValue);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 made: Persistent Value Holder, value 7, same again 1",
        "1 second woke: second removed, first under Scene Root, value 7",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly one error is allowed, so the second holder's removal must have logged nothing. The
    // assertion also guards the errors[0] access that follows.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("A persistent value holder woke while the game is closing."), std::string::npos);
}

// ---------------------------------------------------------------------------

Kite::KiteSlider* s_Slider;

// One animator under the binding in an active child, one in an inactive
// child; the slider first with five steps, then without.
void BindsTheSlider(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({});
    GameObject* binding = GameObject::New(NewString("Timing"));
    binding->AddComponent<SliderTimingBinding>();
    GameObject* shown = GameObject::New(NewString("Shown"));
    shown->get_transform()->set_parent(binding->get_transform());
    shown->AddComponent<NuvraEngine::Animator>();
    GameObject* hidden = GameObject::New(NewString("Hidden"));
    hidden->get_transform()->set_parent(binding->get_transform());
    hidden->AddComponent<NuvraEngine::Animator>();
    // The animator stays on the inactive child, so a binding that also gathered inactive children
    // would add a second call to the recording.
    hidden->SetActive(false);
    s_Slider = GameObject::New(NewString("Slider"))->AddComponent<Kite::KiteSlider>();
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 rounds to 0.25. A raw value already on a
    // step would give the same speed with and without steps.
    s_Slider->rawValue = 0.3f;
    s_Slider->numberOfSteps = 5;
    // The binding reads its slider from a static field, so it can be set after the component is
    // added, but must be set before the frame is stepped.
    SliderTimingBinding::slider = s_Slider;
    // Drops what was recorded during set-up, so the trace shows the calls of the next frame alone.
    recorded.Clear();
    arena.StepFrames(1);
    Trace("stepped: %s", ::testing::PrintToString(recorded.Calls()).c_str());
    // Zero steps turns the rounding off, and the raw 0.3 is used as it is.
    s_Slider->numberOfSteps = 0;
    recorded.Clear();
    arena.StepFrames(1);
    Trace("smooth: %s", ::testing::PrintToString(recorded.Calls()).c_str());
    // Clears the static field so that the slider does not stay bound after the scenario.
    SliderTimingBinding::slider = nullptr;
}

TEST_F(WorldUtilTest, TheTimingBindingSetsTheActiveAnimatorsUnderItFromTheSlidersValue)
{
    const ArenaRun run = Run(&BindsTheSlider);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.3 on five steps is 0.25: 2 + (0.5 - 2) x 0.25 = 1.625; unstepped
    // 2 - 1.5 x 0.3 = 1.55. Only the active child's animator is set.
    const std::vector<std::string> expected = {"1 stepped: { \"speed 1.625\" }", "2 smooth: { \"speed 1.550\" }"};
    // The lists are compared whole, so a repeated call in a frame fails as surely as a wrong
    // speed.
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
