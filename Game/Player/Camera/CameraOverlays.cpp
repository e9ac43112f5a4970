// The rig's weather under the camera, the screen overlays of the player's
// states, the coloured flash, and the developer's timing of each
// expensive effect.

#include "Game/Player/GameCamera.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// A benchmark pass waits this many frames for the effect to settle, then
// counts at least this many frames over at least this many seconds.
constexpr int kBenchmarkSettleFrames = 5;
constexpr int kBenchmarkFrames = 60;
constexpr float kBenchmarkSeconds = 1.0f;

void SetActive(GameObject* object, bool active)
{
    // An empty slot raises a null reference here, so the overlays that a rig may lack are tested
    // by their own methods instead.
    Obj<GameObject>(object)->SetActive(active);
}

// The renderer's own copy of its first material, so the flash tints this
// object only; a missing renderer or material raises a null reference when
// used.
NuvraEngine::Material* FlashMaterial(NuvraEngine::Component* renderer)
{
    // A component that is not a Renderer casts to null and so fails in the same way as a missing
    // one.
    System::ArrayOf<NuvraEngine::Material*>* materials =
        Obj<NuvraEngine::Renderer>(dynamic_cast<NuvraEngine::Renderer*>(Obj<NuvraEngine::Component>(renderer).operator->()))
            ->get_materials();
    return materials != nullptr && materials->GetLength() > 0 ? (*materials)[0] : nullptr;
}

float ConsoleTimeScale()
{
    DevConsole* console = DevConsole::get_Instance();
    return console != nullptr ? console->TimeScale : 1.0f;
}
} // namespace

void GameCamera::SpawnWeather(Room* room)
{
    if (DebugOverlay::IsVisible() || disableWeather)
        return;
    if (!Obj<Room>(room)->HasWeather(weatherChance))
        return;
    GameObject* const prefabs[] = {weatherPrefabLevel1, weatherPrefabLevel2, weatherPrefabLevel3,
                                   weatherPrefabLevel4, weatherPrefabLevel5, weatherPrefabLevel6};
    const int32_t level = GameFlowController::get_CurrentLevel();
    // The range is tested first, so level 0 or 7 never indexes the array; level 4 reads
    // prefabs[3]. A level without a prefab simply has no weather.
    if (level < 1 || level > 6 || !NuvraEngine::Object::op_Implicit(prefabs[level - 1]))
        return;
    NuvraEngine::Transform* cameraTransform = get_transform();
    weatherInstance = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(
        prefabs[level - 1], cameraTransform->get_position(), NuvraEngine::Quaternion::get_identity()));
    // Parented to the camera so that the weather moves with it.
    if (weatherInstance != nullptr)
        weatherInstance->get_transform()->set_parent(cameraTransform);
}

void GameCamera::ShowDamageOverlay(bool show)
{
    // The switches block only showing. A hide request always goes on, so an overlay that is
    // already up can still be cleared.
    if (show && (DebugOverlay::IsVisible() || disableDamageOverlays))
        return;
    SetActive(damageOverlay, false);
    SetActive(criticalOverlay, false);
    // Off and on again, so a repeated hit restarts the overlay's animation.
    if (show)
        SetActive(damageOverlay, true);
}

void GameCamera::ShowCriticalOverlay(bool show)
{
    if (show && (DebugOverlay::IsVisible() || disableDamageOverlays))
        return;
    // The critical overlay replaces the damage overlay, but hiding it does not bring the damage
    // overlay back.
    if (show)
        SetActive(damageOverlay, false);
    SetActive(criticalOverlay, show);
}

void GameCamera::ShowSecondaryOverlay(bool show)
{
    if (show && (DebugOverlay::IsVisible() || disableSecondaryOverlay))
        return;
    SetActive(secondaryOverlay, show);
}

void GameCamera::ShowTertiaryOverlay(bool show)
{
    // Unlike the secondary overlay, this one ignores whether the debug overlay is visible.
    if (show && disableTertiaryOverlay)
        return;
    SetActive(tertiaryOverlay, show);
}

// A rig may carry no run-end overlays: then there is nothing to show.
void GameCamera::ShowRunEndOverlay(bool shown)
{
    // The instance is tested before IsVisible is asked, so a scene without a debug overlay can
    // still show the run-end overlay.
    if (shown && ((Obj<DebugOverlay>(DebugOverlay::get_Instance()) && DebugOverlay::IsVisible()) ||
                  disableRunEndOverlays))
        return;
    if (Obj<GameObject>(runEndOverlay))
        runEndOverlay->SetActive(shown);
}

void GameCamera::ShowSecondOverlay(bool shown)
{
    // Shares its switch with the run-end overlay but does not look at the debug overlay.
    if (shown && disableRunEndOverlays)
        return;
    if (Obj<GameObject>(secondOverlay))
        secondOverlay->SetActive(shown);
}

void GameCamera::ShowExtraEffect()
{
    if (NuvraEngine::Object::op_Implicit(extraEffectObject))
        extraEffectObject->SetActive(true);
}

void GameCamera::Flash(bool hold)
{
    // A fade left running would keep lowering the alpha and then hide the object, cutting a new
    // held flash short.
    if (flashRoutine != nullptr)
    {
        StopCoroutine(flashRoutine);
        flashRoutine = nullptr;
    }
    if (disableFlash)
        return;
    // Restores the full colour, because an earlier fade may have left the material at a low alpha.
    Obj<NuvraEngine::Material>(FlashMaterial(flashRenderer))->SetColor(flashColorProperty, flashColor);
    // The fade ends by hiding the object, so it shows the object for the
    // fade as well as for a held flash.
    SetActive(flashObject, true);
    // A held flash starts no routine, so it stays up until something else hides it or a later call
    // with hold false fades it.
    if (!hold)
        flashRoutine = StartCoroutine(FadeFlash());
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::FadeFlash()
{
    float progress = 0.0f;
    // Works on a copy, so flashColor keeps its alpha for the next flash.
    NuvraEngine::Color colour = flashColor;
    const float startAlpha = colour.a;
    NuvraEngine::Material* material = FlashMaterial(flashRenderer);
    while (true)
    {
        // Blends from the starting alpha to zero: a start of 0.8 and an eased value of 0.25 give
        // 0.6.
        colour.a = startAlpha + (0.0f - startAlpha) * GameUtil::Ease(flashEase, progress);
        Obj<NuvraEngine::Material>(material)->SetColor(flashColorProperty, colour);
        co_yield nullptr;
        // Unscaled time keeps the fade running while game time is stopped; only the console's
        // scale slows it. With a flashDuration of 0.5, a frame of 0.1 seconds at scale 1 adds 0.2.
        progress += NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleTimeScale() / flashDuration;
        // Leaves before progress of 1 or more reaches Ease; hiding the object takes the place of a
        // last step at zero alpha.
        if (progress >= 1.0f)
            break;
    }
    SetActive(flashObject, false);
    flashRoutine = nullptr;
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::BenchmarkEffectsRoutine()
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Effect benchmark: timing each camera effect on its own."));
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    Obj<PlayerCharacter>(player)->SetControlsLocked(true, true);
    Obj<DevConsole>(DevConsole::get_Instance())->NoDeath = true;
    ImageEffect* const timed[] = {fogEffect, ssaoEffect, bloomEffect, effectSlot6, effectSlot3, effectSlot4};
    // Everything timed goes off first, so that each pass measures one effect against the same
    // base.
    for (ImageEffect* effect : timed)
        Obj<ImageEffect>(effect)->set_enabled(false);
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    // Yielding the started coroutine waits for it to end, so passes never overlap.
    for (ImageEffect* effect : timed)
        co_yield StartCoroutine(BenchmarkEffect(effect, true));
    Obj<PlayerCharacter>(player)->SetControlsLocked(false, true);
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::BenchmarkEffect(ImageEffect* effect, bool enable)
{
    Obj<ImageEffect>(effect)->set_enabled(enable);
    for (int frame = 0; frame < kBenchmarkSettleFrames; ++frame)
        co_yield nullptr;
    const float start = NuvraEngine::Time::get_time();
    int frames = 0;
    // Both minimums must be met. At 30 frames per second the 60 frames take 2 seconds and the
    // frame count decides; at 120 the full second decides, after about 120 frames.
    while (frames < kBenchmarkFrames || NuvraEngine::Time::get_time() - start < kBenchmarkSeconds)
    {
        co_yield nullptr;
        ++frames;
    }
    // Milliseconds per frame: seconds per frame times 1000.
    const float perFrame = (NuvraEngine::Time::get_time() - start) / static_cast<float>(frames) * 1000.0f;
    char value[32];
    // 60 frames over 1.2 seconds come out as 20.000.
    std::snprintf(value, sizeof value, "%.3f", static_cast<double>(perFrame));
    const std::string line = std::string(Nuvra::Vorpex::StringToUtf8(effect->get_gameObject()->get_name()).c_str()) +
                             " effect benchmark: " + value + " ms per frame";
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
    // Reverses the state set at the start, so a pass run with enable true leaves its effect off
    // for the next one.
    effect->set_enabled(!enable);
}
} // namespace Game
