#pragma once
// EnemyArmourShedding: up to three armour pieces on an enemy. In modes 0
// and 3 the armour breaks while the enemy's guard is down (a stun and a
// break animation; mode 0 loses pieces B and C, mode 3 piece C); in modes
// 1 and 2 it only sheds at death. At death the pieces still worn fly off
// with physics. Animation events call PushPlayer, RevealPieceA and
// ClearBreakBools by name.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Material;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class EnemyArmourShedding : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyArmourShedding, NuvraEngine::ScriptBehaviour)
public:
    // The animator bools of the break (the first is raised by it) and the
    // statistic each break adds to.
    static constexpr const char* kBreakBool = "ArmourBreak";
    static constexpr const char* kBreakEndBool = "ArmourBreakEnd";
    static constexpr const char* kBreakStat = "armourBreaks";
    // A piece leaves a little after the death, from above the feet.
    static constexpr float kThrowDelay = 0.02f;
    static constexpr float kThrowLift = 0.75f;
    // The guided game mode that tracks the middle piece of mode 3.
    static constexpr int32_t kGuidedGameMode = 1;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();
    // Shows a piece, enables its renderer and moves it to the loose layer;
    // nothing for a missing or destroyed piece.
    static void ShedPiece(NuvraEngine::GameObject* piece);
    void PushPlayer();
    void RevealPieceA();
    void ClearBreakBools();

    Nuvra::Vorpex::ManagedEnumerator TwitchRoutine();
    Nuvra::Vorpex::ManagedEnumerator DeathShedRoutine();
    Nuvra::Vorpex::ManagedEnumerator ThrowRoutine(NuvraEngine::GameObject* piece);

    int32_t mode;
    NuvraEngine::GameObject* pieceA;
    NuvraEngine::GameObject* pieceB;
    NuvraEngine::GameObject* pieceC;
    NuvraEngine::Material* pieceMaterial;
    float pieceForce;
    float pieceRadius;
    float pieceUpwards;
    float pushSpeed;
    int32_t pushSteps;
    EnemyCharacter* enemy;
    NuvraEngine::Transform* cachedTransform;
    bool broken;
    bool shedStarted;
    bool pieceAActive;
    bool pieceBActive;
    bool pieceCActive;

private:
    void BreakArmour();
};
} // namespace Game
