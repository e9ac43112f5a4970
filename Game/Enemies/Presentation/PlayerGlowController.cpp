/*
 * Keeps a glow level and its target, and turns the level into a colour on a list of renderers.
 * Calls that set both values at once make the glow jump, while calls that set only the target
 * leave Update to fade toward it. Flashes jump to the full level and start a coroutine that later
 * lowers the target, with revertRoutine holding the one pending revert. Modes and materials are
 * switched beside the level and have no effect on the fade.
 */
#include "Game/Enemies/Presentation/PlayerGlowController.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Presentation/MaterialPresentation.h"
#include "Game/Enemies/Sound/AnimationEventRelay.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Coroutine.h"

#include <cmath>

namespace Game
{
namespace
{
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

void Show(NuvraEngine::GameObject* object, bool shown)
{
    if (Live(object))
        object->SetActive(shown);
}

// Without a player the factor is 1, so the glow fades at normal speed.
float PlayerTimeFactor()
{
    PlayerCharacter* player = FindPresentedPlayer();
    return player != nullptr ? player->get_TimeFactor() : 1.0f;
}
} // namespace

PlayerGlowController* PlayerGlowController::On(NuvraEngine::Component* character)
{
    return Live(character) ? character->GetComponentInChildren<PlayerGlowController>() : nullptr;
}

void PlayerGlowController::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // These are defaults for serialized fields, so saved component data can replace them. With
    // them, a fade from 0.8 to 0.2 at speed 4 takes about 0.15 seconds.
    restLevel = 0.2f;
    fullLevel = 0.8f;
    flashTime = 1.0f;
    longFlashTime = 1.5f;
    approachSpeed = 4.0f;
}

void PlayerGlowController::ApplyColour()
{
    if (glowRenderers == nullptr || colourProperty == nullptr)
        return;
    // Blends from fully transparent black, so the level scales alpha as well as colour: 0.2 gives
    // a fifth of each glowColour channel.
    const NuvraEngine::Color c = NuvraEngine::Color::Lerp(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f), glowColour, level);
    for (int32_t i = 0; i < glowRenderers->GetCount(); ++i)
    {
        NuvraEngine::Renderer* renderer = (*glowRenderers)[i];
        if (Live(renderer))
            renderer->get_material()->SetColor(colourProperty, c);
    }
}

void PlayerGlowController::Update() { Approach(NuvraEngine::Time::get_deltaTime(), PlayerTimeFactor()); }

void PlayerGlowController::Approach(float dt, float timeFactor)
{
    // The exact comparison works because the last step below assigns the target itself. Once
    // settled, the renderers are no longer written every frame.
    if (level == targetLevel)
        return;
    const float step = approachSpeed * dt * timeFactor;
    const float gap = targetLevel - level;
    // Snapping prevents overshoot and endless swinging around the target. From 0.8 to 0.2 with a
    // step of 0.4, the level goes to 0.4, and then the remaining 0.2 is less than a step, so it
    // lands on 0.2.
    if (step > std::fabs(gap))
        level = targetLevel;
    else
        level += gap > 0.0f ? step : -step;
    ApplyColour();
}

void PlayerGlowController::ResetAndHide()
{
    ResetLevel();
    Show(extraObject, false);
}

void PlayerGlowController::ResetLevel()
{
    // Setting both values skips the fade. A revert still pending is left to run, since it aims at
    // the same rest level.
    level = targetLevel = restLevel;
    ApplyColour();
}

// At most one of the three objects is shown; a number outside 0 to 2 hides them all.
void PlayerGlowController::SetMode(int32_t mode)
{
    Show(modeObject0, mode == 0);
    Show(modeObject1, mode == 1);
    Show(modeObject2, mode == 2);
}

void PlayerGlowController::SetMaterial(NuvraEngine::Material* material)
{
    if (glowRenderers == nullptr)
        return;
    for (int32_t i = 0; i < glowRenderers->GetCount(); ++i)
    {
        NuvraEngine::Renderer* renderer = (*glowRenderers)[i];
        if (Live(renderer))
            renderer->set_material(material);
    }
}

// Jumps to the full level and starts no revert of its own. FadeOut is its counterpart.
void PlayerGlowController::ShowFull()
{
    level = targetLevel = fullLevel;
    ApplyColour();
    SetMode(2);
    SetMaterial(materialMode2);
    Show(extraObject, true);
}

// Moves only the target, so the level sinks over the next updates. The mode object and material
// stay as they were.
void PlayerGlowController::FadeOut()
{
    targetLevel = restLevel;
    Show(extraObject, false);
}

// Uses mode 1, and the argument affects only how long the level is held.
void PlayerGlowController::Flash(bool longFlash)
{
    SetLevelAndRevert(fullLevel, longFlash ? longFlashTime : flashTime);
    SetMode(1);
    SetMaterial(materialMode1);
}

// Same level as Flash, but with mode 0 and always the shorter time field.
void PlayerGlowController::FlashShort()
{
    SetLevelAndRevert(fullLevel, flashTime);
    SetMode(0);
    SetMaterial(materialMode0);
}

void PlayerGlowController::SetLevelAndRevert(float value, float duration)
{
    // With level and target equal, Approach has nothing to do while the flash is held.
    level = targetLevel = value;
    ApplyColour();
    // A zero or negative duration sets the level without starting a revert.
    if (duration <= 0.0f)
        return;
    // An earlier revert would cut the new flash short. With one-second flashes at 0 and 0.6
    // seconds, the glow would start falling at 1.0 instead of 1.6.
    if (revertRoutine != nullptr)
        StopCoroutine(revertRoutine);
    revertRoutine = StartCoroutine(RevertAfter(duration));
}

Nuvra::Vorpex::ManagedEnumerator PlayerGlowController::RevertAfter(float duration)
{
    // The hold does not use the player's time factor; only the fade after it does.
    co_yield NuvraEngine::WaitForSeconds::New(duration);
    targetLevel = restLevel;
    // Cleared so that the next flash does not try to stop a routine that has already ended.
    revertRoutine = nullptr;
}

void PlayerGlowController::SpawnAtPoint()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Live(spawner) && Live(spawnPoint))
        spawner->SpawnAt(spawnPrefab, spawnPoint, false, 2.0f);
}

// Sends by method name to the scripts on the target's object. DontRequireReceiver means a message
// nobody handles is not an error.
void PlayerGlowController::Relay(const char* message)
{
    if (Live(relayTarget))
        relayTarget->get_gameObject()->SendMessage(Nuvra::Vorpex::NewString(message),
                                                    NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

void PlayerGlowController::RelaySecond() { Relay(AnimationEventRelay::kSecondMessage); }
void PlayerGlowController::RelayThird() { Relay(AnimationEventRelay::kThirdMessage); }
} // namespace Game

// ClearTarget, defined in the header, sets the target to zero, so Update fades the glow below
// restLevel until it is gone.
VORPEX_BEGIN_CLASS(Game::PlayerGlowController, "Game", "PlayerGlowController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(relayTarget, kFieldPublic)
    VORPEX_FIELD(glowRenderers, kFieldPublic)
    VORPEX_FIELD(modeObject0, kFieldPublic)
    VORPEX_FIELD(modeObject2, kFieldPublic)
    VORPEX_FIELD(modeObject1, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(colourProperty, kFieldPublic)
    VORPEX_FIELD(restLevel, kFieldPublic)
    VORPEX_FIELD(fullLevel, kFieldPublic)
    VORPEX_FIELD(flashTime, kFieldPublic)
    VORPEX_FIELD(longFlashTime, kFieldPublic)
    VORPEX_FIELD(level, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(approachSpeed, kFieldPublic)
    VORPEX_FIELD(materialMode2, kFieldPublic)
    VORPEX_FIELD(materialMode1, kFieldPublic)
    VORPEX_FIELD(materialMode0, kFieldPublic)
    VORPEX_FIELD(glowColour, kFieldPublic)
    VORPEX_FIELD(spawnPrefab, kFieldPublic)
    VORPEX_FIELD(spawnPoint, kFieldPublic)
    VORPEX_FIELD(revertRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SpawnAtPoint)
    VORPEX_METHOD(ShowFull)
    VORPEX_METHOD(FadeOut)
    VORPEX_METHOD(Flash)
    VORPEX_METHOD(FlashShort)
    VORPEX_METHOD(ResetAndHide)
    VORPEX_METHOD(ResetLevel)
    VORPEX_METHOD(ClearTarget)
    VORPEX_METHOD(RelaySecond)
    VORPEX_METHOD(RelayThird)
VORPEX_END_CLASS()
