#pragma once
// LinkedCreaturePart: a creature that belongs to a parent creature (a
// summoner's minion, a boss's limb) and dies with it. Each frame it checks
// that its parent still stands; once the parent is dead or gone it shows
// its death effect, lets go of its creature, turns its collider off at once
// and removes itself a moment later. CreaturePartTracker is the parent's
// side: the list of its parts, which a part leaves when it is removed.
//
//   part->parentBehaviour = summoner->primaryBehaviour;   // in content
//   tracker->RemovePart(minion);

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyBehaviour;
class EnemyCharacter;

class CreaturePartTracker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CreaturePartTracker, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void RemovePart(EnemyCharacter* part);

    // The parent creature and its parts.
    EnemyCharacter* character;
    System::Collections::Generic::List<EnemyCharacter*>* parts;
};

class LinkedCreaturePart : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LinkedCreaturePart, NuvraEngine::ScriptBehaviour)
public:
    // How long the part stays after its parent died.
    static constexpr float kRemoveDelay = 0.2f;

    void Start();
    void Update();
    // Part of the part's removal: it leaves its parent's list.
    void OnDestroy() { Unlink(); }
    void Unlink();

    EnemyBehaviour* parentBehaviour;
    EnemyCharacter* character;
    CreaturePartTracker* parentLink;
    NuvraEngine::GameObject* deathEffect;
    float deathEffectLifetime;
    // Set once the parent's death was handled, so it is handled once.
    bool orphaned;
};
} // namespace Game
