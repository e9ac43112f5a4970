#pragma once
// PlayerGlowController: on the player's model. Fades a glow colour on a set
// of renderers toward a target level (in the player's time), switches
// between three visual modes with their objects and materials, and
// relays two animation-event messages. A flash holds the full level and
// falls back to the rest level when its revert routine runs out; a new
// flash restarts that routine.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Coroutine;
class GameObject;
class Material;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerGlowController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerGlowController, NuvraEngine::ScriptBehaviour)
public:
    // The glow on the character's model (in its children), null without one.
    static PlayerGlowController* On(NuvraEngine::Component* character);

    void Update();
    // One step of the level toward its target, in the player's time.
    void Approach(float dt, float timeFactor);

    // Called by the player character.
    void SpawnAtPoint();
    void ShowFull();
    void FadeOut();
    void Flash(bool longFlash);
    void FlashShort();

    // Engine callbacks and animation events.
    void ResetAndHide();
    void ResetLevel();
    void ClearTarget() { targetLevel = 0.0f; }
    void RelaySecond();
    void RelayThird();

    void ApplyColour();
    void SetMode(int32_t mode);
    void SetMaterial(NuvraEngine::Material* material);
    void SetLevelAndRevert(float value, float duration);
    Nuvra::Vorpex::ManagedEnumerator RevertAfter(float duration);

    NuvraEngine::Component* relayTarget;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* glowRenderers;
    NuvraEngine::GameObject* modeObject0;
    NuvraEngine::GameObject* modeObject2;
    NuvraEngine::GameObject* modeObject1;
    NuvraEngine::GameObject* extraObject;
    System::String* colourProperty;
    float restLevel;
    float fullLevel;
    float flashTime;
    float longFlashTime;
    float level;
    float targetLevel;
    float approachSpeed;
    NuvraEngine::Material* materialMode2;
    NuvraEngine::Material* materialMode1;
    NuvraEngine::Material* materialMode0;
    NuvraEngine::Color glowColour;
    NuvraEngine::GameObject* spawnPrefab;
    NuvraEngine::Transform* spawnPoint;
    NuvraEngine::Coroutine* revertRoutine;

    void ManagedConstructor() override;

private:
    void Relay(const char* message);
};
} // namespace Game
