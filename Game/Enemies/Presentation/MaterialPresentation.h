#pragma once
// Presentation components that change renderers at run time:
// DistanceMaterialSwap gives an object a second look while the player is
// far away, ExtraMaterialAppender adds an overlay material two frames
// after start, StretchToTarget stretches a beam or tether to its target.
// Both material components swap one slot of a two-material renderer; a
// renderer with fewer materials is reported once and left as it is.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
class Material;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class DistanceMaterialSwap : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DistanceMaterialSwap, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    // One check against the player's body position: far beyond farDistance
    // (horizontally) the far look, else the near look; the materials are
    // written only when the look changes.
    void React(NuvraEngine::Vector3 playerPosition);
    // An animation event: the effect prefab at the own position, under the
    // own parent, for 2 seconds.
    void SpawnAtPosition();

    float farDistance;
    NuvraEngine::Material* nearMaterial;
    NuvraEngine::Material* farMaterial;
    NuvraEngine::Renderer* swapRenderer;
    bool isFar;
    NuvraEngine::GameObject* spawnPrefab;
    bool reported;

private:
    void SetFirstMaterial(NuvraEngine::Material* first);
};

class ExtraMaterialAppender : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraMaterialAppender, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // Waits two frames, then puts the overlay in the second material slot.
    Nuvra::Vorpex::ManagedEnumerator AppendLater();

    NuvraEngine::Renderer* overlayRenderer;
    NuvraEngine::Material* overlayMaterial;
};

class StretchToTarget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StretchToTarget, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    NuvraEngine::Transform* target;
};

class PlayerCharacter;
// The selected player character, null while there is none (menus, tests).
PlayerCharacter* FindPresentedPlayer();

// True when the renderer has the two material slots the swaps use; logs
// the error otherwise.
bool HasTwoMaterials(NuvraEngine::Renderer* renderer, const char* who);
} // namespace Game
