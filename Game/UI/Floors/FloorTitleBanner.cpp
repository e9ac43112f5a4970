/*
 * Plays the floor banner once and removes it. Awake notes the current room, OnEnable compares it
 * with the room of that moment and either starts Sequence or gives the panel up, and Start writes
 * the texts. Sequence runs the enter, hold and exit phases through SlideX. Two flags guard the
 * end: finished tells OnDisable that the sequence is done, and destroyRequested lets only one
 * destruction request through.
 */
#include "Game/UI/Floors/FloorTitleBanner.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

// Y and z come from the position read when the slide began, so a change made to them by other code
// during a slide is overwritten.
void PlaceX(NuvraEngine::GameObject* part, float x, NuvraEngine::Vector3 start)
{
    part->get_transform()->set_localPosition(NuvraEngine::Vector3(x, start.y, start.z));
}

} // namespace

void FloorTitleBanner::DestroyOwnPanel()
{
    // Once: the destruction disables the banner again on its way out.
    if (destroyRequested)
        return;
    // Set before the call, since OnDisable can come back here while the panel is being destroyed.
    // It also stays set when no UI manager is found, so there is no second try.
    destroyRequested = true;
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(kPanelName), 1);
}

void FloorTitleBanner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // With these defaults the parts come in from negative x and leave towards positive x, crossing
    // in one direction.
    enterX = -1024.0f;
    exitX = 1024.0f;
}

int32_t FloorTitleBanner::CurrentRoomId()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    return Obj<Room>(room) ? room->GetInstanceID() : 0;
}

void FloorTitleBanner::Awake()
{
    // Between rooms this stores 0, and OnEnable then matches as long as there is still no room.
    roomId = CurrentRoomId();
}

void FloorTitleBanner::OnEnable()
{
    // Still where it woke (a room, or between rooms): the banner plays.
    if (CurrentRoomId() == roomId)
        StartCoroutine(Sequence());
    else
        DestroyOwnPanel();
}

void FloorTitleBanner::Start()
{
    const std::string title(Nuvra::Vorpex::StringToUtf8(Localization::Get(NewString(kTitleKey))).c_str());
    const std::string level = std::to_string(GameFlowController::get_CurrentLevel());
    std::string text = title;
    // "Floor {0}" at level 3 becomes "Floor 3". Only the first mark is replaced, and a title
    // without one stays as it is.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, level);
    if (Obj<UILabel>(titleLabel))
        titleLabel->set_text(NewString(text.c_str()));
    // The variant is read here and for the badge below, so it must be set before Start runs; a
    // later set_Variant changes neither.
    if (Obj<UILabel>(subtitleLabel))
        subtitleLabel->set_text(Localization::Get(NewString(variant ? kSecondSubtitleKey : kSubtitleKey)));
    // The suffix goes onto the name the sprite has now: "star" becomes "star_alt". Running this
    // twice would append it twice.
    if (variant && Obj<Kite::KiteSprite>(badgeSprite))
        badgeSprite->set_SpriteName(NewString(
            (std::string(Nuvra::Vorpex::StringToUtf8(badgeSprite->get_SpriteName()).c_str()) + kSpriteSuffix).c_str()));
}

void FloorTitleBanner::OnDisable()
{
    if (!finished)
        DestroyOwnPanel();
}

Nuvra::Vorpex::ManagedEnumerator FloorTitleBanner::SlideX(NuvraEngine::GameObject* part, NuvraEngine::AnimationCurve* curve,
                                                          float fromX, float toX, float duration)
{
    if (!Obj<NuvraEngine::GameObject>(part))
        co_return;
    // Read before the first yield, so the part's y and z are those it had when the slide was
    // started; its x is replaced by fromX on the first step.
    const NuvraEngine::Vector3 start = part->get_transform()->get_localPosition();
    co_yield nullptr;
    // No duration: the end at once (a rate of 1/0 times a frame time of 0
    // would place the part nowhere).
    if (duration <= 0.0f)
    {
        PlaceX(part, toX, start);
        co_return;
    }
    // A curve without keys (a prefab that sets none) evaluates to 0
    // everywhere and would hold the part at its start: it is the straight line.
    const bool curved = curve != nullptr && curve->get_keys() != nullptr &&
                        curve->get_keys()->GetLength() > 0;
    // A duration of 0.5 gives a rate of 2, so a frame of 0.1 seconds adds 0.2 to t and the slide
    // takes about five steps.
    const float rate = 1.0f / duration;
    float t = 0.0f;
    while (true)
    {
        t += NuvraEngine::Time::get_unscaledDeltaTime() * rate;
        const float shaped = curved ? curve->Evaluate(t) : t;
        // The clamp cuts the overshoot of the last step, where t can pass 1, and any curve value
        // outside 0 to 1. A straight slide from -1024 to 0 stands at -512 when t is 0.5.
        PlaceX(part, fromX + (toX - fromX) * std::clamp(shaped, 0.0f, 1.0f), start);
        // Tested after placing, so the final position is applied before the slide ends.
        if (t >= 1.0f)
            co_return;
        co_yield nullptr;
    }
}

// In each phase partOne's slide is started without waiting and partTwo's is waited for, so partTwo
// sets the pace. Both get the same duration and move together.
Nuvra::Vorpex::ManagedEnumerator FloorTitleBanner::Sequence()
{
    SetActive(moveObject, true);
    SetActive(holdObject, false);
    StartCoroutine(SlideX(partOne, moveCurve, enterX, partOneHoldFrom, enterTime));
    co_yield StartCoroutine(SlideX(partTwo, moveCurve, enterX, partTwoHoldFrom, enterTime));

    SetActive(moveObject, false);
    SetActive(holdObject, true);
    // Each phase starts at the x where the one before was to end, so the parts do not jump when
    // the curve changes.
    StartCoroutine(SlideX(partOne, partOneHoldCurve, partOneHoldFrom, partOneHoldTo, holdTime));
    co_yield StartCoroutine(SlideX(partTwo, partTwoHoldCurve, partTwoHoldFrom, partTwoHoldTo, holdTime));

    SetActive(moveObject, true);
    SetActive(holdObject, false);
    StartCoroutine(SlideX(partOne, moveCurve, partOneHoldTo, exitX, exitTime));
    co_yield StartCoroutine(SlideX(partTwo, moveCurve, partTwoHoldTo, exitX, exitTime));

    // Set before the destruction, so the OnDisable it causes has nothing left to do.
    finished = true;
    DestroyOwnPanel();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FloorTitleBanner, "Game", "FloorTitleBanner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(finished, kFieldPublic)
    VORPEX_FIELD(roomId, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(subtitleLabel, kFieldPublic)
    VORPEX_FIELD(badgeSprite, kFieldPublic)
    VORPEX_FIELD(enterX, kFieldPublic)
    VORPEX_FIELD(exitX, kFieldPublic)
    VORPEX_FIELD(enterTime, kFieldPublic)
    VORPEX_FIELD(holdTime, kFieldPublic)
    VORPEX_FIELD(exitTime, kFieldPublic)
    VORPEX_FIELD(moveCurve, kFieldPublic)
    VORPEX_FIELD(partOne, kFieldPublic)
    VORPEX_FIELD(partOneHoldFrom, kFieldPublic)
    VORPEX_FIELD(partOneHoldTo, kFieldPublic)
    VORPEX_FIELD(partOneHoldCurve, kFieldPublic)
    VORPEX_FIELD(partTwo, kFieldPublic)
    VORPEX_FIELD(partTwoHoldFrom, kFieldPublic)
    VORPEX_FIELD(partTwoHoldTo, kFieldPublic)
    VORPEX_FIELD(partTwoHoldCurve, kFieldPublic)
    VORPEX_FIELD(moveObject, kFieldPublic)
    VORPEX_FIELD(holdObject, kFieldPublic)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(get_Variant)
    VORPEX_METHOD(set_Variant)
VORPEX_END_CLASS()
