// The small scene behaviours and toggles in the running arena: the material
// pulse and fade on a real renderer, the hex grid's numbering and rows, the
// token counter against the card on show, trigger damage by tag, the
// selection highlight across input switches, the timed activator under a
// paused clock, the normal-mode hider and the colour curve.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Scene/HexGridBuilder.h"
#include "Game/Orchestration/Scene/MaterialColourCurve.h"
#include "Game/Orchestration/Scene/MaterialPulse.h"
#include "Game/Orchestration/Scene/SelectionHighlight.h"
#include "Game/Orchestration/Scene/SimpleToggles.h"
#include "Game/Orchestration/Scene/TokenCounterHud.h"
#include "Game/Orchestration/Scene/TriggerDamageSender.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Toolkit/PointerWidget.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/EditModeScope.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;

// Scenario functions build a small scene in the arena, step it frame by frame and call Trace at
// the moments that matter; the TEST_F bodies run them and compare the trace and the log with
// literal lists. Trace lines begin with the number of frames stepped so far, so one extra
// StepFrames in a scenario shifts the numbers of the later lines. Components with references to
// fill in are mostly built on an inactive object, wired, and then switched on. The pulse formula
// is also tested by itself, without an arena.
class SceneBehaviourTests : public CoreArenaTest
{
};

// The exit code is asserted first, with the log as its message, because a failed run has no trace
// worth comparing. ASSERT_EQ returns from this helper only, so a calling test goes on after it.
// The last check fails on a single scenario log line, which is why a scenario that expects an
// error compares its log itself.
void ExpectCleanRun(const ArenaRun& run, const std::vector<std::string>& expected)
{
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The materials share one shader, so they differ only by name and by what a component writes into
// them.
Material* NewMaterial(const char* name)
{
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->set_name(NewString(name));
    return material;
}

// Reads the value from the native material behind the scripting object, so the tests see what the
// component really stored there. The name is turned into a property ID first. A pulse property
// that was never written reads as 0, which the "slot 0 0" expectations rely on.
float FloatOf(Material* material, const char* property)
{
    auto* native = static_cast<Nuvra::Material*>(Nuvra::GetCachedNativePointer(material));
    return native->GetFloat(NuvraEngine::Shader::PropertyToID(NewString(property)));
}

// The parent is set before the caller adds a component, so under an inactive parent that component
// waits until the parent is switched on.
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// --- Material pulse ------------------------------------------------------------------

TEST(MaterialPulseValue, IsHalfAtTimeZeroAndStaysWithinZeroAndOne)
{
    // Speed must not matter at time zero: the phase is time times speed, its sine is 0, and that
    // maps to the middle of the range.
    EXPECT_EQ(MaterialPulse::PulseAt(0.0f, 3.0f), 0.5f);
    EXPECT_EQ(MaterialPulse::PulseAt(0.0f, -40.0f), 0.5f);
    // A quarter turn is the top, three quarters the bottom.
    EXPECT_NEAR(MaterialPulse::PulseAt(1.0f, 1.5707964f), 1.0f, 1e-6f);
    // 4.712389 is three quarters of a full turn in radians, where the sine is -1 and the pulse
    // reaches 0.
    EXPECT_NEAR(MaterialPulse::PulseAt(1.0f, 4.712389f), 0.0f, 1e-6f);
    // Negative speeds cover negative phases, and 1000 drives the phase to nearly 20000 by the last
    // sample.
    for (const float speed : {0.5f, 7.0f, -13.0f, 1000.0f})
    {
        // A step of 0.37 gives about 55 samples per speed, spread over many different phases. The
        // bounds below carry no tolerance, so even a rounding error past 0 or 1 fails.
        for (float time = 0.0f; time < 20.0f; time += 0.37f)
        {
            const float value = MaterialPulse::PulseAt(time, speed);
            EXPECT_GE(value, 0.0f) << "speed " << speed << " time " << time;
            EXPECT_LE(value, 1.0f) << "speed " << speed << " time " << time;
        }
    }
}

// Makes fresh materials on each call, so the second renderer starts with unwritten properties and
// a "pulsed" result there cannot be left over from the first.
System::ArrayOf<Material*>* TwoMaterials()
{
    auto* materials = Nuvra::Vorpex::NewArray<Material*>(2);
    (*materials)[0] = NewMaterial("Base");
    (*materials)[1] = NewMaterial("Glow");
    return materials;
}

// The pulse writes the slot it names, and finds its renderer again after
// the first was destroyed.
void PulsesItsSlot(GameArena& arena)
{
    FakeServices fakes;
    GameObject* prop = GameObject::New(NewString("Prop"));
    NuvraEngine::MeshRenderer* first = prop->AddComponent<NuvraEngine::MeshRenderer>();
    first->set_materials(TwoMaterials());
    MaterialPulse* pulse = prop->AddComponent<MaterialPulse>();
    // Slot 1 is the second material, "Glow". Slot 0 must keep its 0, which shows that the pulse
    // leaves its neighbour alone.
    pulse->materialIndex = 1;
    pulse->pulseSpeed = 2.0f;
    arena.StepFrames(3);
    // Goes through the pulse's own renderer reference, so the second sample only works if the
    // component has taken up the new renderer. The comparison is exact on purpose: component and
    // test call the same PulseAt with the same frame time, so a value from an earlier frame counts
    // as stale. The literal 2.0f here has to match pulseSpeed.
    const auto Sample = [&](const char* when) {
        System::ArrayOf<Material*>* materials = NuvraEngine::Obj<NuvraEngine::Renderer>(pulse->pulseRenderer)->get_materials();
        const float expected = MaterialPulse::PulseAt(NuvraEngine::Time::get_time(), 2.0f);
        Trace("%s: slot 1 %s, slot 0 %g", when,
              FloatOf((*materials)[1], MaterialPulse::kPulseProperty) == expected ? "pulsed" : "stale",
              static_cast<double>(FloatOf((*materials)[0], MaterialPulse::kPulseProperty)));
    };
    Sample("first renderer");
    // The immediate form removes the renderer before the next line adds another. A deferred
    // destroy would leave both on the object until the end of the frame.
    NuvraEngine::Object::DestroyImmediate(first);
    prop->AddComponent<NuvraEngine::MeshRenderer>()->set_materials(TwoMaterials());
    arena.StepFrames(2);
    Sample("second renderer");
}

TEST_F(SceneBehaviourTests, MaterialPulseDrivesItsOwnSlotAndFindsANewRenderer)
{
    // The leading numbers are the 3 frames before the first sample and 3 + 2 = 5 before the
    // second.
    ExpectCleanRun(Run(&PulsesItsSlot), {"3 first renderer: slot 1 pulsed, slot 0 0", "5 second renderer: slot 1 pulsed, slot 0 0"});
}

// --- Material fade -------------------------------------------------------------------

struct FadeCase
{
    const char* m_Name;
    bool m_FadingOut;
    // Written over whatever progress the component has after being added: 0 for the fades in, 1
    // for the fades out.
    float m_StartProgress;
    // Goes to deactivateWhenFull. The fades out leave it true, and "out, kept when empty" shows
    // that it has no effect at the empty end.
    bool m_WhenFull;
    bool m_WhenEmpty;
    // With a time scale of 0 this decides whether the fade moves at all: the scaled row stays at
    // 0.00 and the unscaled one reaches 1.00.
    bool m_Unscaled;
    float m_TimeScale;
};

// Every row takes 45 frames. At 60 frames a second the 0.5 s fade lasts 30 frames, so 15 frames
// show it half done and the next 30 carry it past its end, where it has to stay clamped.
void Fades(GameArena& arena)
{
    FakeServices fakes;
    const FadeCase cases[] = {
        {"in, defaults", false, 0.0f, true, false, false, 1.0f},
        {"in, kept when full", false, 0.0f, false, false, false, 1.0f},
        {"out, kept when empty", true, 1.0f, true, false, false, 1.0f},
        {"out, off when empty", true, 1.0f, true, true, false, 1.0f},
        {"in, paused", false, 0.0f, true, false, false, 0.0f},
        {"in, paused, unscaled", false, 0.0f, false, false, true, 0.0f},
    };
    for (const FadeCase& fade : cases)
    {
        // Set for every row before its marker exists, because the time scale is global and would
        // otherwise carry over from the row before.
        NuvraEngine::Time::set_timeScale(fade.m_TimeScale);
        GameObject* marker = GameObject::New(NewString("Marker"));
        marker->AddComponent<NuvraEngine::MeshRenderer>()->set_material(NewMaterial("Marker"));
        MaterialFade* component = marker->AddComponent<MaterialFade>();
        // The marker is already active, so the restart that comes with enabling has run by now.
        // Setting the fields afterwards lets a row start at progress 1 and fading out; set
        // earlier, they would be reset to empty and fading in.
        component->fadeDuration = 0.5f;
        component->fadingOut = fade.m_FadingOut;
        component->fadeProgress = fade.m_StartProgress;
        component->deactivateWhenFull = fade.m_WhenFull;
        component->deactivateWhenEmpty = fade.m_WhenEmpty;
        component->useUnscaledTime = fade.m_Unscaled;
        arena.StepFrames(15);
        // Kept in a local because the next 30 frames overwrite the component's progress.
        const float half = component->fadeProgress;
        arena.StepFrames(30);
        // The material property is expected to be 2.00 at progress 1.00 and 0.00 at progress 0.00,
        // so it is not the progress itself. fadeRenderer is not assigned in this scenario; the
        // component finds the renderer on its own object.
        Trace("%s: %.2f then %.2f, property %.2f, active %d", fade.m_Name, static_cast<double>(half),
              static_cast<double>(component->fadeProgress),
              static_cast<double>(FloatOf(component->fadeRenderer->get_material(), MaterialFade::kFadeProperty)),
              marker->get_activeSelf());
        NuvraEngine::Object::Destroy(marker);
    }
    // The last row leaves the clock paused, which would hold the next fade still.
    NuvraEngine::Time::set_timeScale(1.0f);
    // Enabling again restarts from empty, fading in.
    GameObject* marker = GameObject::New(NewString("Marker"));
    marker->AddComponent<NuvraEngine::MeshRenderer>()->set_material(NewMaterial("Marker"));
    MaterialFade* component = marker->AddComponent<MaterialFade>();
    // Keeps the marker from switching itself off at the full end, so the two SetActive calls below
    // are the only change of its active state.
    component->deactivateWhenFull = false;
    arena.StepFrames(30);
    // A value the restart must undo. No frame runs between SetActive(true) and the trace, so the
    // reset has to happen during the enabling itself.
    component->fadingOut = true;
    marker->SetActive(false);
    marker->SetActive(true);
    Trace("re-enabled: progress %.2f, out %d", static_cast<double>(component->fadeProgress), component->fadingOut);
}

TEST_F(SceneBehaviourTests, MaterialFadeStopsAtItsEndsAndSwitchesOffOnlyWhereAsked)
{
    // Six rows of 45 frames end at 270, and the 30 frames of the last part make 300.
    ExpectCleanRun(Run(&Fades), {
                                    "45 in, defaults: 0.50 then 1.00, property 2.00, active 0",
                                    "90 in, kept when full: 0.50 then 1.00, property 2.00, active 1",
                                    "135 out, kept when empty: 0.50 then 0.00, property 0.00, active 1",
                                    "180 out, off when empty: 0.50 then 0.00, property 0.00, active 0",
                                    "225 in, paused: 0.00 then 0.00, property 0.00, active 1",
                                    "270 in, paused, unscaled: 0.50 then 1.00, property 2.00, active 1",
                                    "300 re-enabled: progress 0.00, out 0",
                                });
}

// --- Hex grid builder -----------------------------------------------------------------

void BuildsGrids(GameArena& arena)
{
    FakeServices fakes;
    GameObject* cell = GameObject::New(NewString("Cell"));
    cell->AddComponent<HexGridCell>();
    HexGridBuilder* builder = GameObject::New(NewString("Builder"))->AddComponent<HexGridBuilder>();
    builder->cellPrefab = cell;
    // Three rows of two columns give six cells, enough to show two shifted rows and a plain one
    // between them.
    builder->rows = 3;
    builder->columns = 2;
    // While playing neither the start message nor a call builds anything.
    arena.StepFrames(1);
    builder->Build();
    Trace("playing: root %d", NuvraEngine::Object::op_Implicit(builder->gridRoot));
    // Edit mode lasts as long as this object, which is until the scenario returns, so Clear at the
    // end runs in it too.
    EditModeScope editing;
    builder->Build();
    // Held across the second Build to see what becomes of the first root. The pointer itself does
    // not turn null when the object is destroyed, so the check below asks op_Implicit whether the
    // object still lives. No frame is stepped in between, so the old root must be gone at once.
    GameObject* firstRoot = builder->gridRoot;
    builder->Build();
    Trace("rebuilt: old root gone %d", !NuvraEngine::Object::op_Implicit(firstRoot));
    NuvraEngine::Transform* root = builder->gridRoot->get_transform();
    // Walks the children in sibling order, so the trace pins the order of placement as well as the
    // stored indices.
    for (int32_t index = 0; index < root->get_childCount(); ++index)
    {
        NuvraEngine::Transform* placed = root->GetChild(index);
        const NuvraEngine::Vector3 at = placed->get_position();
        // An index is row times columns plus column. Cell 3 is row 1, column 1: x is one row step
        // of 0.86605 and z is 1. Cell 4 is row 2, column 0: x is 1.73210 and z is 0.5, because
        // rows 0 and 2 are moved by half a cell.
        Trace("cell %d at (%.5f, %g, %g)", placed->get_gameObject()->GetComponent<HexGridCell>()->index,
              static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
    }
    builder->Clear();
    Trace("cleared: root %d", NuvraEngine::Object::op_Implicit(builder->gridRoot));
}

TEST_F(SceneBehaviourTests, HexGridBuilderNumbersRowByRowAndShiftsEvenRows)
{
    ExpectCleanRun(Run(&BuildsGrids), {
                                          "1 playing: root 0",
                                          "1 rebuilt: old root gone 1",
                                          "1 cell 0 at (0.00000, 0, 0.5)",
                                          "1 cell 1 at (0.00000, 0, 1.5)",
                                          "1 cell 2 at (0.86605, 0, 0)",
                                          "1 cell 3 at (0.86605, 0, 1)",
                                          "1 cell 4 at (1.73210, 0, 0.5)",
                                          "1 cell 5 at (1.73210, 0, 1.5)",
                                          "1 cleared: root 0",
                                      });
}

// --- Token counter ----------------------------------------------------------------------

TokenCounterHud* s_Hud = nullptr;
// Assigned at the start of CountsTokens and handed to the UI fake, through which the counter
// learns whether the card is showing.
GameObject* s_Companion = nullptr;

void CountsTokens(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // The player is looked up only after these frames, once the core objects have started.
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    s_Companion = GameObject::New(NewString("Card Companion"));
    fakes.m_Ui.m_Companion = s_Companion;

    GameObject* hudObject = GameObject::New(NewString("Token Counter"));
    // Kept inactive until the label and the tween are assigned, so the counter does not start with
    // empty references.
    hudObject->SetActive(false);
    Kite::KiteTweenScale* tween = hudObject->AddComponent<Kite::KiteTweenScale>();
    s_Hud = hudObject->AddComponent<TokenCounterHud>();
    s_Hud->tokenLabel = Child(hudObject, "Label")->AddComponent<UILabel>();
    s_Hud->showTween = tween;
    hudObject->SetActive(true);

    // Each step: the player's tokens, whether the card's companion is
    // active and its card locked, then frames to run.
    const struct
    {
        const char* m_Name;
        int32_t m_Tokens;
        bool m_CardActive;
        bool m_Locked;
    } steps[] = {
        {"no tokens", 0, true, false},
        {"tokens while the card shows", 2, true, false},
        {"one more", 3, true, false},
        {"card hidden, no refresh", 3, false, false},
        {"card back", 3, true, false},
        {"card locked", 3, true, true},
        {"spent", 0, true, true},
        {"card unlocked, none carried", 0, true, false},
    };
    for (const auto& step : steps)
    {
        // Tokens, companion and lock are all in place before the single frame, so a trace line
        // shows the counter's answer to that one combination.
        player->carriedTokens = step.m_Tokens;
        s_Companion->SetActive(step.m_CardActive);
        fakes.m_Run.m_CardLocked = step.m_Locked;
        arena.StepFrames(1);
        // The fake's call list is never cleared, so this is a running total: it goes 0, 1, 2 and
        // then stays at 2 while no further hint is asked for.
        int hints = 0;
        for (const std::string& call : fakes.m_Run.m_Calls)
            hints += call == "card hint" ? 1 : 0;
        // The label is empty in the first row because a counter that never had tokens has not
        // written it, while "spent" prints x0 after a real change. The sign of the tween's
        // direction tells whether the counter is moving in or out.
        Trace("%s: label %s, %s, hints %d", step.m_Name, Utf8(s_Hud->tokenLabel->get_text()).c_str(),
              tween->get_Direction() > 0 ? "showing" : "hiding", hints);
    }
}

TEST_F(SceneBehaviourTests, TokenCounterFollowsTheCardAndHidesOnTheRefreshAfterTheTokensAreGone)
{
    // In the "spent" row the card is still locked, so a lock does not keep the counter from
    // refreshing and hiding.
    ExpectCleanRun(Run(&CountsTokens), {
                                           "3 no tokens: label , hiding, hints 0",
                                           "4 tokens while the card shows: label x2, showing, hints 1",
                                           // The hint is armed by a change only.
                                           "5 one more: label x3, showing, hints 2",
                                           // Without a refresh a hidden card leaves the counter as it was.
                                           "6 card hidden, no refresh: label x3, showing, hints 2",
                                           "7 card back: label x3, showing, hints 2",
                                           "8 card locked: label x3, showing, hints 2",
                                           "9 spent: label x0, hiding, hints 2",
                                           "10 card unlocked, none carried: label x0, hiding, hints 2",
                                       });
}

// --- Trigger damage --------------------------------------------------------------------

void SendsDamage(GameArena& arena)
{
    FakeServices fakes;
    GameObject* trap = GameObject::New(NewString("Trap"));
    // Three different coordinates make the source recognisable: the recorded hit must come from
    // (1, 2, 3), the trap's place, and not from the visitor's.
    trap->get_transform()->set_position(NuvraEngine::Vector3(1.0f, 2.0f, 3.0f));
    TriggerDamageSender* sender = trap->AddComponent<TriggerDamageSender>();
    for (const char* tag : {"Enemy", "Player", "Untagged", "Wall"})
    {
        GameObject* visitor = GameObject::New(NewString(tag));
        visitor->set_tag(NewString(tag));
        // The recorder has to be on the visitor before the trigger call, since it traces the hit
        // as it arrives.
        visitor->AddComponent<MessageHitRecorder>();
        Trace("%s enters", tag);
        // Calls the handler directly, so the test depends on neither a physics step nor
        // overlapping colliders, and the trace lines carry frame number 0.
        sender->OnTriggerEnter(visitor->AddComponent<NuvraEngine::BoxCollider>());
    }
}

TEST_F(SceneBehaviourTests, TriggerDamageHitsEnemiesOnlyWithOneHeavyKnockback)
{
    const ArenaRun run = Run(&SendsDamage);
    // A hit line directly after "Enemy enters" and none after the other three shows that the tag
    // alone decides, since the visitors are otherwise built alike.
    ExpectCleanRun(run, {"0 Enemy enters", "0 hit 200 flags 01110 from (1, 2, 3)", "0 Player enters",
                         "0 Untagged enters", "0 Wall enters"});
}

// --- Selection highlight -----------------------------------------------------------------

struct Highlight
{
    SelectionHighlight* m_Component;
    PointerWidget* m_Pointer;
    // Sits on a child of MainObject and is not assigned to the component, so a change of its
    // enabled flag shows that the highlight found it by itself.
    Kite::KiteTweenScale* m_Intro;
};

// The input state of the scenario; flipping its gamepadActive stands for a change of device.
InputController* s_Input = nullptr;

// Wires the whole highlight under an inactive root and switches it on last, so the component first
// wakes with its references filled in.
Highlight MakeHighlight()
{
    GameObject* root = GameObject::New(NewString("Highlight"));
    root->SetActive(false);
    SelectionHighlight* highlight = root->AddComponent<SelectionHighlight>();
    highlight->StateObject = Child(root, "State");
    highlight->SecondaryObject = Child(root, "Secondary");
    highlight->SecondaryObjectB = Child(root, "Secondary B");
    highlight->MainObject = Child(root, "Main");
    highlight->FrameObject = Child(root, "Frame");
    highlight->LinkedPointer = Child(root, "Pointer")->AddComponent<PointerWidget>();
    highlight->SelectionBehaviour = Child(root, "Selection")->AddComponent<UILabel>();
    Kite::KiteTweenScale* intro = Child(highlight->MainObject, "Intro")->AddComponent<Kite::KiteTweenScale>();
    root->SetActive(true);
    // Filled by position, so the order must match the fields of Highlight.
    return {highlight, highlight->LinkedPointer, intro};
}

// Prints the objects' own active flags, not whether a parent hides them. A frame under an inactive
// parent would therefore still read 1.
std::string Shown(const Highlight& h)
{
    SelectionHighlight* s = h.m_Component;
    char line[160];
    std::snprintf(line, sizeof line, "main %d secondary %d b %d frame %d pointer %d intro %d",
                  s->MainObject->get_activeSelf(), s->SecondaryObject->get_activeSelf(),
                  s->SecondaryObjectB->get_activeSelf(), s->FrameObject->get_activeSelf(), h.m_Pointer->pointerShown,
                  h.m_Intro->get_enabled());
    return line;
}

void HighlightsSelection(GameArena& arena)
{
    FakeServices fakes;
    GameObject* input = GameObject::New(NewString("Input"));
    // The controller stays inactive for the whole scenario, so it does not read devices and
    // overwrite gamepadActive. That is also why it is registered as the instance by hand.
    input->SetActive(false);
    s_Input = input->AddComponent<InputController>();
    InputController::set_Instance(s_Input);

    // Touch input: selecting shows the highlight without its controller parts.
    Highlight touch = MakeHighlight();
    arena.StepFrames(1);
    // Traced again before the next frame, so the expected line for frame 1 requires the setter to
    // act at once.
    touch.m_Component->set_Selected(true);
    Trace("touch, selected: %s", Shown(touch).c_str());
    arena.StepFrames(1);
    Trace("touch, next frame: %s", Shown(touch).c_str());
    s_Input->gamepadActive = true;
    arena.StepFrames(1);
    Trace("gamepad now: %s", Shown(touch).c_str());
    // This reaches frame 62. The selection at frame 1 is then 61 frames old, just over a second,
    // while the switch seen at frame 3 is only 59 frames old. A timer begun at the selection has
    // run out, one begun at the switch has not.
    arena.StepFrames(59);
    Trace("a second on: %s", Shown(touch).c_str());
    s_Input->gamepadActive = false;
    // The component is still selected here, so the change in the trace comes from the input switch
    // alone.
    arena.StepFrames(1);
    Trace("back to touch: %s", Shown(touch).c_str());
    // The objects already show their final state, so what this step adds is the SelectionBehaviour
    // being disabled.
    touch.m_Component->set_Selected(false);
    Trace("deselected: %s, selection behaviour %d", Shown(touch).c_str(),
          touch.m_Component->SelectionBehaviour->get_enabled());
    NuvraEngine::Object::Destroy(touch.m_Component->get_gameObject());

    // An inactive state object hides both secondaries and shows the pointer.
    s_Input->gamepadActive = true;
    Highlight idle = MakeHighlight();
    // Done after MakeHighlight, which leaves the state object active, and before the selection
    // that has to take it into account.
    idle.m_Component->StateObject->SetActive(false);
    arena.StepFrames(1);
    idle.m_Component->set_Selected(true);
    Trace("state off: %s", Shown(idle).c_str());
}

TEST_F(SceneBehaviourTests, SelectionHighlightShowsItsControllerPartsOnlyWithTheGamepad)
{
    // Secondary B stays at 1 through the whole first part, with touch and gamepad alike; only the
    // inactive state object in the last line brings it to 0.
    ExpectCleanRun(Run(&HighlightsSelection), {
                                                  "1 touch, selected: main 1 secondary 0 b 1 frame 0 pointer 0 intro 1",
                                                  "2 touch, next frame: main 1 secondary 0 b 1 frame 0 pointer 0 intro 1",
                                                  "3 gamepad now: main 1 secondary 1 b 1 frame 1 pointer 0 intro 1",
                                                  // The first one-second timer stopped the intro.
                                                  "62 a second on: main 1 secondary 1 b 1 frame 1 pointer 0 intro 0",
                                                  "63 back to touch: main 0 secondary 0 b 1 frame 1 pointer 0 intro 0",
                                                  "63 deselected: main 0 secondary 0 b 1 frame 1 pointer 0 intro 0, "
                                                  "selection behaviour 0",
                                                  "64 state off: main 1 secondary 0 b 0 frame 1 pointer 1 intro 1",
                                              });
}

// --- Timed activator, normal-mode hider, colour curve ------------------------------------------

void TimesActivation(GameArena& arena)
{
    FakeServices fakes;
    GameObject* target = GameObject::New(NewString("Shown"));
    target->SetActive(false);
    TimedActivator* activator = GameObject::New(NewString("Activator"))->AddComponent<TimedActivator>();
    activator->Target = target;
    // One activator and one target serve both durations. The first round ends with the target
    // hidden again, which is the state the second one needs.
    for (const float duration : {0.0f, 0.25f})
    {
        activator->Duration = duration;
        arena.StepFrames(1);
        // A paused clock keeps even a zero duration on show.
        NuvraEngine::Time::set_timeScale(0.0f);
        activator->Trigger();
        // Game time stands still over these two frames, so the elapsed time is 0, and 0 is not
        // strictly past a duration of 0.
        arena.StepFrames(2);
        std::string seen = target->get_activeSelf() ? "shown paused" : "hidden paused";
        NuvraEngine::Time::set_timeScale(1.0f);
        // The limit of 20 lies above the 16 frames expected for 0.25 s. A target that never hides
        // leaves the "hidden after" part out, and the test fails instead of looping forever.
        for (int frame = 1; frame <= 20; ++frame)
        {
            arena.StepFrames(1);
            if (!target->get_activeSelf())
            {
                seen += ", hidden after " + std::to_string(frame) + " running frames";
                break;
            }
        }
        Trace("duration %g: %s", static_cast<double>(duration), seen.c_str());
    }
}

TEST_F(SceneBehaviourTests, TimedActivatorHidesOnceGameTimePassedItsDuration)
{
    const ArenaRun run = Run(&TimesActivation);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Asserted because the next lines index both entries.
    ASSERT_EQ(run.m_Trace.size(), 2u);
    // Cuts the frame number off at the first space, so only the counted running frames are pinned.
    // A line without a space would be compared whole, since npos + 1 wraps to 0.
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1), "duration 0: shown paused, hidden after 1 running frames");
    // 0.25 s is 15 frames; the 16th is the first strictly past it.
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1),
              "duration 0.25: shown paused, hidden after 16 running frames");
}

void HidesInNormalMode(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    for (const int32_t mode : {0, 1, 2})
    {
        // The mode is set before the object exists, and every mode gets an object of its own, so a
        // hider meets its mode on its first frame and no result carries over.
        GameFlowController::get_Instance()->set_GameMode(mode);
        GameObject* object = GameObject::New(NewString("Mode Only"));
        object->AddComponent<NormalModeHider>();
        arena.StepFrames(1);
        Trace("mode %d: active %d", mode, object->get_activeSelf());
    }
}

TEST_F(SceneBehaviourTests, NormalModeHiderHidesOnlyInGameModeZero)
{
    ExpectCleanRun(Run(&HidesInNormalMode), {"2 mode 0: active 0", "3 mode 1: active 1", "4 mode 2: active 1"});
}

void CurvesColour(GameArena& arena)
{
    FakeServices fakes;
    GameObject* glow = GameObject::New(NewString("Glow"));
    // Inactive until renderer, colours, curve and duration are set, because the curve begins to
    // run once the component starts.
    glow->SetActive(false);
    NuvraEngine::MeshRenderer* renderer = glow->AddComponent<NuvraEngine::MeshRenderer>();
    renderer->set_material(NewMaterial("Glow"));
    MaterialColourCurve* curve = glow->AddComponent<MaterialColourCurve>();
    curve->TargetRenderer = renderer;
    curve->BaseRed = 0.25f;
    curve->BaseGreen = 0.5f;
    curve->BaseBlue = 1.0f;
    curve->AlphaCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    curve->Duration = 2.0f;
    glow->SetActive(true);
    // The first frame starts the curve and the 60 after it make one second, half of the 2 s
    // duration, so the straight curve gives an alpha of 0.50. Counting 61 elapsed frames would
    // give about 0.508 and print 0.51.
    arena.StepFrames(61);
    const NuvraEngine::Color colour = renderer->get_material()->GetColor(curve->ColourProperty);
    Trace("a second in: %.2f %.2f %.2f %.2f", static_cast<double>(colour.r), static_cast<double>(colour.g),
          static_cast<double>(colour.b), static_cast<double>(colour.a));

    // Active from the start and given a curve and a duration, so the missing renderer is the one
    // thing that can stop it.
    MaterialColourCurve* orphan = GameObject::New(NewString("Orphan"))->AddComponent<MaterialColourCurve>();
    orphan->AlphaCurve = curve->AlphaCurve;
    orphan->Duration = 1.0f;
    arena.StepFrames(2);
    Trace("without a renderer: enabled %d", orphan->get_enabled());
}

TEST_F(SceneBehaviourTests, MaterialColourCurveFollowsItsCurveAndStopsWithoutARenderer)
{
    const ArenaRun run = Run(&CurvesColour);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"61 a second in: 0.25 0.50 1.00 0.50",
                                                     "63 without a renderer: enabled 0"}));
    // One error for two stepped frames shows that the component disables itself at the first
    // attempt. It carries 61 because it is logged in the first frame after the 61 already counted.
    EXPECT_EQ(ScenarioLog(run), (std::vector<std::string>{"61 error MaterialColourCurve: no renderer to drive"}));
}
} // namespace
} // namespace Game::Testing
