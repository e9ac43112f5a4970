/*
 * Follows the current room once per Tick and switches the prompt objects to match. Tick takes the
 * room object from EntityRegistry, remembers it with its Room component, and then either hides the
 * icon parents or goes on to the device hints and the two pairs. ShowDeviceHints has to run before
 * ShowPair, because a pair reads promptBehaviourA to learn whether it may appear. The switching
 * helpers look at the present state first, so once a change has settled, later frames mostly
 * return without touching the objects.
 */
#include "Game/UI/Hud/HudPromptSet.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Run/Room.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// The list and the gauge state are created here, so neither is null once construction ends; the
// object references get no value here.
void HudPromptSet::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    characterIcons = Nuvra::Vorpex::New<IconList>();
    gaugeState = Nuvra::Vorpex::New<HudGaugeState>();
}

NuvraEngine::GameObject* HudPromptSet::GetIconParent(int32_t number)
{
    // The order of this array is the numbering: 1 reads parents[0] and 6 reads parents[5], while 0
    // and 7 fail the range test before any indexing. It is rebuilt on each call, so a reassigned
    // parent is seen at once.
    NuvraEngine::GameObject* parents[] = {icon1Parent, icon2Parent, icon3Parent,
                                          icon4Parent, icon5Parent, icon6Parent};
    return number >= 1 && number <= kIconParents ? parents[number - 1] : nullptr;
}

// Returns the address of the member itself, which lets GetSpawnedIcon read and SetSpawnedIcon
// write through one table. The array is local, but its entries point into this object, so the
// result stays usable after the return.
NuvraEngine::GameObject** HudPromptSet::SpawnedSlot(int32_t number)
{
    NuvraEngine::GameObject** slots[] = {&spawnedIcon1, &spawnedIcon2, &spawnedIcon3,
                                         &spawnedIcon4, &spawnedIcon5, &spawnedIcon6};
    return number >= 1 && number <= kIconParents ? slots[number - 1] : nullptr;
}

NuvraEngine::GameObject* HudPromptSet::GetSpawnedIcon(int32_t number)
{
    NuvraEngine::GameObject** slot = SpawnedSlot(number);
    return slot != nullptr ? *slot : nullptr;
}

namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The liveness test comes first, so an unset hint counts as not shown instead of being
// dereferenced.
bool ActiveAndEnabled(NuvraEngine::Behaviour* hint)
{
    return Alive(hint) && hint->get_isActiveAndEnabled();
}

bool Active(NuvraEngine::GameObject* object)
{
    return Alive(object) && object->get_activeSelf();
}

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Alive(object))
        object->SetActive(active);
}

// Switches the hint's whole game object, not just the component.
void SetActive(NuvraEngine::Behaviour* hint, bool active)
{
    if (Alive(hint))
        hint->get_gameObject()->SetActive(active);
}
} // namespace

void HudPromptSet::Tick()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::GameObject* room = Alive(registry) ? registry->GetCurrentRoomObject() : nullptr;
    // The component lookup runs only when a different live room object appears. With no live room
    // the old pair is kept, and the test below rejects it because it starts from the room found
    // this frame.
    if (Alive(room) && room != currentRoom)
    {
        currentRoom = room;
        roomComponent = room->GetComponent<Room>();
    }
    // Suppression stops only the pairs: the device hints keep following
    // the device in use, and the pairs keep what they show.
    const bool inRoom = Alive(room) && room == currentRoom && Alive(roomComponent) &&
                        roomComponent->get_SequenceActive() && room->get_activeInHierarchy();
    // Only the icon parents are hidden here; the device hints stay as they were last set.
    if (!inRoom)
    {
        HideRoomIcons();
        return;
    }
    ShowDeviceHints();
    if (suppressed)
        return;
    ShowPair(icon1Parent, icon2Parent, TimedGauge::get_FirstSwitch());
    ShowPair(icon4Parent, icon5Parent, TimedGauge::get_SecondSwitch());
}

void HudPromptSet::ShowDeviceHints()
{
    InputController* input = InputController::get_Instance();
    if (Alive(input) && input->get_GamepadActive())
    {
        // The gamepad hint being up is taken as the sign that the swap is done.
        if (ActiveAndEnabled(promptBehaviourC))
            return;
        SetActive(promptBehaviourC, true);
        SetActive(promptBehaviourA, false);
        SetActive(promptBehaviourB, false);
        return;
    }
    // Both touch hints must be up to count as settled; if either is down, all three are set again.
    if (ActiveAndEnabled(promptBehaviourA) && ActiveAndEnabled(promptBehaviourB))
        return;
    SetActive(promptBehaviourC, false);
    SetActive(promptBehaviourA, true);
    SetActive(promptBehaviourB, true);
}

// With touch hints up and the switch off, first is shown and second hidden. When the switch turns
// on, the next Tick hides first and shows second, and the Tick after that returns early.
void HudPromptSet::ShowPair(NuvraEngine::GameObject* first, NuvraEngine::GameObject* second, bool switchOn)
{
    const bool touchShown = ActiveAndEnabled(promptBehaviourA);
    if (switchOn)
    {
        if (Active(second))
            return;
        SetActive(first, false);
        SetActive(second, touchShown);
        return;
    }
    if (Active(first) && !Active(second))
        return;
    // While promptBehaviourA is down, touchShown is false and both halves end up hidden.
    SetActive(first, touchShown);
    SetActive(second, false);
}

void HudPromptSet::HideRoomIcons()
{
    // Parents are tested across the pairs, 1 with 4, 2 with 5 and 3 with 6. If only parent 4 is
    // active, both 1 and 4 are switched off; if neither is, no call is made.
    if (Active(icon1Parent) || Active(icon4Parent))
    {
        SetActive(icon1Parent, false);
        SetActive(icon4Parent, false);
    }
    if (Active(icon2Parent) || Active(icon5Parent))
    {
        SetActive(icon2Parent, false);
        SetActive(icon5Parent, false);
    }
    if (Active(icon3Parent) || Active(icon6Parent))
    {
        SetActive(icon3Parent, false);
        SetActive(icon6Parent, false);
    }
}

void HudPromptSet::SetSpawnedIcon(int32_t number, NuvraEngine::GameObject* icon)
{
    // A number outside 1 to 6 yields a null slot and the icon is dropped silently. The previous
    // reference is overwritten, and its object is not destroyed here.
    if (NuvraEngine::GameObject** slot = SpawnedSlot(number))
        *slot = icon;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudCharacterIcons, "Game", "HudCharacterIcons", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(firstPrefab, kFieldPublic)
    VORPEX_FIELD(secondPrefab, kFieldPublic)
    VORPEX_FIELD(thirdPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudGaugeState, "Game", "HudGaugeState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(shown, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudPromptSet, "Game", "HudPromptSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(timedGauge, kFieldPublic)
    VORPEX_FIELD(promptBehaviourA, kFieldPublic)
    VORPEX_FIELD(promptBehaviourB, kFieldPublic)
    VORPEX_FIELD(promptBehaviourC, kFieldPublic)
    VORPEX_FIELD(gaugePanel, kFieldPublic)
    VORPEX_FIELD(gaugeMarker, kFieldPublic)
    VORPEX_FIELD(promptButton, kFieldPublic)
    VORPEX_FIELD(icon1Parent, kFieldPublic)
    VORPEX_FIELD(icon2Parent, kFieldPublic)
    VORPEX_FIELD(icon3Parent, kFieldPublic)
    VORPEX_FIELD(icon4Parent, kFieldPublic)
    VORPEX_FIELD(icon5Parent, kFieldPublic)
    VORPEX_FIELD(icon6Parent, kFieldPublic)
    VORPEX_FIELD(characterIcons, kFieldPublic)
    VORPEX_FIELD(gaugeState, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(suppressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon4, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon5, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon6, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentRoom, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(roomComponent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(linkedObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetSuppressed)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(get_Suppressed)
    VORPEX_METHOD(set_Suppressed)
    VORPEX_METHOD(get_LinkedObject)
    VORPEX_METHOD(set_LinkedObject)
    VORPEX_METHOD(GetIconParent)
    VORPEX_METHOD(GetSpawnedIcon)
    VORPEX_METHOD(SetSpawnedIcon)
VORPEX_END_CLASS()
