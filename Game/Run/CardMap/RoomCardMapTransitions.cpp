// The map's motions and overlays: the zoom that carries a chosen card up to
// the camera and the zoom back out (both move the whole map and leave the
// camera where it is), the extra row's slides, the dim overlay's fade and
// the message line.

#include "Game/Run/CardMap/RoomCardMap.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/Tween.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/CardSelectionSteps.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/UI/Manager/InputRelease.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

// Distances along the camera's forward direction that the zooms pass.
constexpr float kZoomFar = 1.6f;
// The curve and the straight run meet at this distance, in both zoom directions.
constexpr float kZoomNear = 0.9f;
constexpr float kZoomEnd = 0.05f;
constexpr float kZoomOutStart = 0.15f;
// Share of a zoom spent on its curve; the rest is the straight run.
constexpr float kCurveShare = 0.7f;
// Must add up to 1 with kCurveShare, or a zoom no longer lasts its set duration.
constexpr float kStraightShare = 0.3f;
constexpr int32_t kZoomSettleFrames = 4;
constexpr float kSlideStagger = 0.08f;
constexpr float kSlideInCooldownShare = 0.75f;
constexpr int32_t kSlideEase = 27;
constexpr float kFullFadeSeconds = 0.33f;

// Quadratic curve from one end to the other. The control point only pulls: at u = 0.5 the weights
// are 0.25, 0.5 and 0.25.
Vector3 Bezier(Vector3 from, Vector3 control, Vector3 to, float u)
{
    const float v = 1.0f - u;
    return from * (v * v) + control * (2.0f * v * u) + to * (u * u);
}

NuvraEngine::Transform* CameraTransform()
{
    EntityRegistry* registry = Checked(EntityRegistry::get_Instance());
    return Checked(registry->get_GameCamera())->get_transform();
}

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

// --- Zooms --------------------------------------------------------------------------------------

void RoomCardMap::ZoomIntoCard(RoomCard* card) { StartCoroutine(ZoomInRoutine(card)); }

// Brings the card to the camera by moving the map: a curve to kZoomNear, then a straight run to
// kZoomEnd. It also stores ZoomedCard, which ZoomOutRoutine needs, so a zoom in must come first.
Nuvra::Vorpex::ManagedEnumerator RoomCardMap::ZoomInRoutine(RoomCard* card)
{
    ZoomedCard = card;
    Checked(card)->RefreshContentIcons(false);
    co_yield nullptr;
    for (int32_t frame = 0; frame < kZoomSettleFrames; ++frame)
        co_yield nullptr;

    // The camera's pose is read once; the whole path is fixed from here and does not follow later
    // camera movement.
    NuvraEngine::Transform* camera = CameraTransform();
    const Vector3 forward = camera->get_forward();
    const Vector3 eye = camera->get_position();
    const Vector3 far = eye + forward * kZoomFar;
    const Vector3 near = eye + forward * kZoomNear;
    const Vector3 end = eye + forward * kZoomEnd;
    const Vector3 start = card->get_transform()->get_position();
    // A paused game holds the zoom before it moves; it then starts from
    // where the card stood when it was read.
    while (Time::get_timeScale() == 0.0f)
        co_yield nullptr;

    Checked(ZoomInputRelease)->Release();
    NuvraEngine::Transform* map = get_transform();
    // Adding this offset to a wanted card position gives the map position that puts the card
    // there. With the map at 10 and the card at 4 on one axis, the offset is 6, and the map goes
    // to 7 to bring the card to 1.
    const Vector3 offset = map->get_position() - card->get_transform()->get_position();
    const float curveTime = ZoomInDuration * kCurveShare;
    float began = Time::get_time();
    for (;;)
    {
        // Clamping makes the last step land exactly on the near point, where the straight run
        // begins.
        const float u = std::min((Time::get_time() - began) / curveTime, 1.0f);
        map->set_position(Bezier(start, far, near, u) + offset);
        if (u >= 1.0f)
            break;
        co_yield nullptr;
    }
    const float straightTime = ZoomInDuration * kStraightShare;
    // The clock restarts for the second part. With a ZoomInDuration of 1 second, the curve takes
    // 0.7 and the straight run 0.3.
    began = Time::get_time();
    for (;;)
    {
        const float u = (Time::get_time() - began) / straightTime;
        map->set_position(Vector3::Lerp(near, end, u) + offset);
        if (u >= 1.0f)
            break;
        co_yield nullptr;
    }
    // The flag is cleared here but not set in this routine; ZoomOutRoutine sets it itself.
    IsBusy = false;
    if (UiManager* ui = UiManager::get_Instance(); Alive(ui))
        ui->HideModeOverlay();
}

System::Collections::IEnumerator* RoomCardMap::ZoomOutOfCard() { return ZoomOutRoutine(); }

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::ZoomOutRoutine()
{
    RoomCard* card = Checked(ZoomedCard);
    card->RefreshContentIcons(false);
    // The drop runs on the card as its own coroutine, beside the map's movement and with the same
    // duration.
    card->StartCoroutine(card->DropBack(ZoomOutDuration));
    IsBusy = true;
    CardSelectionSteps::SetFrameMarker(card, false);
    CardSelectionSteps::StartZoomFade(card);

    NuvraEngine::Transform* camera = CameraTransform();
    const Vector3 forward = camera->get_forward();
    const Vector3 eye = camera->get_position();
    NuvraEngine::Transform* map = get_transform();
    // Undoes the shift left by the zoom in. It has to come before rest is read, so that rest is
    // the card's place on the unmoved map. No yield lies between this and the jump to the start
    // point, so the map is not left at its home position for a frame.
    map->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    const Vector3 first = eye + forward * kZoomOutStart;
    const Vector3 near = eye + forward * kZoomNear;
    const Vector3 far = eye + forward * kZoomFar;
    const Vector3 rest = card->get_transform()->get_position();
    const Vector3 offset = map->get_position() - rest;
    // Done before the pause check, so a paused game holds the card close to the camera and not at
    // its resting place.
    map->set_position(first + offset);
    while (Time::get_timeScale() == 0.0f)
        co_yield nullptr;

    const float straightTime = ZoomOutDuration * kStraightShare;
    float began = Time::get_time();
    for (;;)
    {
        const float u = (Time::get_time() - began) / straightTime;
        map->set_position(Vector3::Lerp(first, near, u) + offset);
        if (u >= 1.0f)
            break;
        co_yield nullptr;
    }
    const float curveTime = ZoomOutDuration * kCurveShare;
    began = Time::get_time();
    for (;;)
    {
        const float u = std::min((Time::get_time() - began) / curveTime, 1.0f);
        // The zoom in backwards: out from the near point, pulled by the far one. At u = 1 the card
        // is at rest, so the map is back where the reset had put it.
        map->set_position(Bezier(near, far, rest, u) + offset);
        if (u >= 1.0f)
            break;
        co_yield nullptr;
    }
    IsBusy = false;
    // Clearing the UI's own busy flag lets RevealRoutine and ResumeRoutine, which wait on it, go
    // on.
    if (UiManager* ui = UiManager::get_Instance(); Alive(ui))
        ui->set_IsBusy(false);
    card->RefreshContentIcons(true);
    if (Alive(card->ContentRoot))
        card->ContentRoot->SetActive(true);
    CardSelectionSteps::SetFrameMarker(card, true);
    GetUiServices().SetDrawerShown(true);
}

// --- The extra row's slides ------------------------------------------------------------------

bool RoomCardMap::ClampedRange(int32_t& from, int32_t& to, int32_t& step)
{
    // Empty rows return false and leave the arguments alone. Otherwise both ends are forced into
    // the list: with three cards, from 5 to 0 becomes from 2 to 0 with step -1. Equal ends give
    // step 1 and a single card.
    const int32_t last = Checked(ExtraCards)->GetCount() - 1;
    if (last < 0)
        return false;
    to = std::max(std::min(last, to), 0);
    from = std::max(std::min(last, from), 0);
    step = to < from ? -1 : 1;
    return true;
}

void RoomCardMap::SlideExtraRowIn(int32_t from, int32_t to, bool alt)
{
    int32_t step = 1;
    if (!ClampedRange(from, to, step))
        return;
    const Vector3 anchor = Checked(alt ? ExtraRowAnchorAlt : ExtraRowAnchor)->get_transform()->get_position();
    const Vector3 origin = Checked(ExtraRowPanel)->SlideOrigin();
    int32_t k = 0;
    // The loop has no bound of its own. It ends when at equals to, which ClampedRange guarantees
    // by clamping both ends and choosing the direction.
    for (int32_t at = from;; at += step, ++k)
    {
        RoomCard* card = (*ExtraCards)[at];
        // A running tween is stopped before the reset, as it could otherwise move the card away
        // from the resting position read next.
        Tween::StopAll(card->get_gameObject());
        card->ResetPlacement();
        const Vector3 resting = card->get_transform()->get_position();
        // Keeps the row's layout while shifting it to the anchor. On one axis, a resting place of
        // 450 with origin 150 and anchor 1000 starts at 1300.
        card->get_transform()->set_position(anchor + (resting - origin));
        StartCoroutine(SlideRoutine(card->get_gameObject(), resting, ExtraSlideDuration, float(k) * kSlideStagger));
        if (at == to)
            break;
    }
    // ToggleExtraRow refuses while this is above zero. A slide of 0.4 seconds blocks it for 0.3.
    ExtraSlideCooldown = ExtraSlideDuration * kSlideInCooldownShare;
}

void RoomCardMap::SlideExtraRowOut(int32_t from, int32_t to, bool alt)
{
    int32_t step = 1;
    if (!ClampedRange(from, to, step))
        return;
    const Vector3 anchor = Checked(alt ? ExtraRowAnchorAlt : ExtraRowAnchor)->get_transform()->get_position();
    int32_t k = 0;
    for (int32_t at = from;; at += step, ++k)
    {
        RoomCard* card = (*ExtraCards)[at];
        // All cards head for the same anchor point. After the base delay they leave 0.08 seconds
        // apart, so the third starts 0.16 seconds after the first.
        StartCoroutine(SlideRoutine(card->get_gameObject(), anchor, ExtraSlideDuration,
                                    ExtraSlideBaseDelay + float(k) * kSlideStagger));
        if (at == to)
            break;
    }
    ExtraSlideCooldown = ExtraSlideDuration;
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::SlideRoutine(NuvraEngine::GameObject* card, Vector3 target,
                                                           float duration, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // The card may be destroyed during the delay. Older tweens are stopped only now, when the new
    // move takes over.
    if (!Alive(card))
        co_return;
    Tween::StopAll(card);
    Tween::MoveTo(card, TweenArgs::Move(kSlideEase, duration, target, card, NewString(CardMapNames::kSlideDoneMessage)));
}

bool RoomCardMap::ToggleExtraRow(bool show)
{
    class ExtraRowPanel* panel = Checked(ExtraRowPanel);
    // A refusal changes nothing, so callers can try again later. An empty row blocks showing but
    // not hiding.
    if (IsBusy || ExtraSlideCooldown > 0.0f || (show && Checked(ExtraCards)->GetCount() == 0) || IsSelecting || panel->IsBusy)
        return false;
    ExtraRowShown = show;
    panel->Toggle(show);
    return true;
}

void RoomCardMap::ResetExtraCards()
{
    for (int32_t at = 0; at < Checked(ExtraCards)->GetCount(); ++at)
        if (RoomCard* card = (*ExtraCards)[at]; Alive(card))
            card->ResetPlacement();
}

// --- Dim overlay and message line ------------------------------------------------------------

void RoomCardMap::SetDimmed(bool on)
{
    // The fade outlives the map's own routines, so it runs on the flow
    // controller; one fade at a time.
    GameFlowController* flow = Checked(GameFlowController::get_Instance());
    // Without this, a fade in and a fade out could run together and write opposite alphas to the
    // same overlay.
    if (DimRoutine != nullptr)
        flow->StopCoroutine(DimRoutine);
    DimRoutine = flow->StartCoroutine(FadeRoutine(DimOverlay, on ? 1.0f : 0.0f));
    // The collider switches at once, while the alpha follows over the next frames.
    if (NuvraEngine::Collider* collider = Checked(DimOverlay)->GetComponent<NuvraEngine::Collider>(); Alive(collider))
        collider->set_enabled(on);
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::FadeRoutine(Kite::ToolkitWidget* overlay, float target)
{
    if (!Alive(overlay))
        co_return;
    // Starting from the current alpha lets a fade that replaces another go on without a jump.
    const float start = overlay->get_Alpha();
    const float speed = std::fabs(target - start) / kFullFadeSeconds;
    float t = 0.0f;
    for (;;)
    {
        // Checked each frame, because the overlay can be destroyed while the flow controller is
        // still running the fade.
        if (!Alive(overlay) || overlay->get_Alpha() == target)
            co_return;
        overlay->set_Alpha(NuvraEngine::Mathf::Lerp(start, target, t));
        co_yield nullptr;
        // Unscaled time keeps the fade moving at time scale 0, where the zooms wait.
        t += Time::get_unscaledDeltaTime() * speed;
    }
}

void RoomCardMap::ShowMessage(System::String* text, float delay)
{
    UILabel* label = Checked(MessageLabel);
    label->get_gameObject()->SetActive(true);
    label->SetText(text);
    // With a delay of zero or less the message stays until HideMessage is called, for example by
    // EndSelection.
    if (delay > 0.0f)
        Invoke(NewString(CardMapNames::kHideMessageMethod), delay);
}

void RoomCardMap::HideMessage()
{
    UILabel* label = Checked(MessageLabel);
    label->get_gameObject()->SetActive(false);
    label->SetText(NewString(""));
}
} // namespace Game
