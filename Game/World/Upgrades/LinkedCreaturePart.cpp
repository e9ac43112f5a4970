/*
 * Ties a creature to its parent by polling. Start finds the parent's tracker once, and Update
 * checks that tracker's character each frame. When either is gone or the character is dead, one
 * pass runs the whole farewell and schedules the object's destruction. That destruction leads
 * through OnDestroy to Unlink, which takes the creature off the tracker's list if the tracker
 * still exists.
 */
#include "Game/World/Upgrades/LinkedCreaturePart.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void CreaturePartTracker::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    parts = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
}

void CreaturePartTracker::RemovePart(EnemyCharacter* part)
{
    if (parts != nullptr)
        ListRemove(parts, part);
}

void LinkedCreaturePart::Start()
{
    // The path runs from behaviour to owner to settings to root object. A gap anywhere leaves
    // parentLink null, which Update treats like a dead parent, so such a part goes on its first
    // Update.
    EnemyCharacter* parent = Alive(parentBehaviour) ? parentBehaviour->get_Owner() : nullptr;
    NuvraEngine::GameObject* named = Alive(parent) && parent->settings != nullptr ? parent->settings->root : nullptr;
    parentLink = Alive(named) ? named->GetComponent<CreaturePartTracker>() : nullptr;
}

void LinkedCreaturePart::Update()
{
    // The object outlives the farewell by 0.2 seconds and Update may keep running meanwhile. At 60
    // frames per second the effect would otherwise spawn about twelve times.
    if (orphaned)
        return;
    if (Alive(parentLink) && Alive(parentLink->character) && !parentLink->character->get_IsDead())
        return;
    orphaned = true;
    NuvraEngine::Transform* own = get_transform();
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Alive(deathEffect) && Alive(spawner))
        spawner->Spawn(deathEffect, nullptr, own->get_position(), NuvraEngine::Quaternion::get_identity(),
                       deathEffectLifetime);
    if (Alive(character))
        character->set_Released(true);
    // The collider goes off now because destruction is delayed; otherwise it would stay active
    // until then.
    if (NuvraEngine::Collider* collider = get_gameObject()->GetComponent<NuvraEngine::Collider>())
        collider->set_enabled(false);
    NuvraEngine::Object::Destroy(get_gameObject(), kRemoveDelay);
}

void LinkedCreaturePart::Unlink()
{
    // The parent may have been destroyed first, and then there is no list left to leave.
    if (Alive(parentLink))
        parentLink->RemovePart(character);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CreaturePartTracker, "Game", "CreaturePartTracker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(character, kFieldPublic)
    VORPEX_FIELD(parts, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(RemovePart)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LinkedCreaturePart, "Game", "LinkedCreaturePart", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(parentBehaviour, kFieldPublic)
    VORPEX_FIELD(character, kFieldPublic)
    VORPEX_FIELD(parentLink, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(deathEffect, kFieldPublic)
    VORPEX_FIELD(deathEffectLifetime, kFieldPublic)
    VORPEX_FIELD(orphaned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Unlink)
VORPEX_END_CLASS()
