#pragma once
// What the close-combat behaviours' arena tests share: an enemy with a
// solid body capsule and a trigger capsule, a damage of 3, its owner sounds 1, 10 and 11
// named, its selection paused so a test drives one behaviour by hand; the
// recording player; and how hits, sounds and colliders read as text.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"

#include "Game/Core/GameNames.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
inline SoundEvent* NamedSound(const char* path)
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = Nuvra::Vorpex::NewString(path);
    return sound;
}

// An enemy at the position with a behaviour of the kind; `tune` runs on
// the behaviour before the enemy wakes.
template <class Kind, class Tune> Kind* SpawnMelee(const char* name, NuvraEngine::Vector3 position, Tune tune)
{
    static Kind* made;
    Spawn(name,
          [&](EnemyCharacter* enemy)
          {
              NuvraEngine::GameObject* object = enemy->get_gameObject();
              object->get_transform()->set_position(position);
              NuvraEngine::CapsuleCollider* solid = Child(object, "Solid")->AddComponent<NuvraEngine::CapsuleCollider>();
              solid->set_radius(0.4f);
              NuvraEngine::CapsuleCollider* trigger = object->AddComponent<NuvraEngine::CapsuleCollider>();
              trigger->set_isTrigger(true);
              made = object->AddComponent<Kind>();
              made->label = Nuvra::Vorpex::NewString(name);
              enemy->behaviours->Add(made);
              enemy->behavioursPaused = true;
              enemy->sounds->sound1 = NamedSound("hit");
              enemy->sounds->sound10 = NamedSound("attack");
              enemy->sounds->sound11 = NamedSound("attack hit");
              tune(made, enemy);
          });
    // The owner's damage its hits deal.
    made->get_Owner()->settings->set_Damage(3);
    return made;
}

// "on" or "off" for each solid collider of the enemy, then "trigger on"
// or "trigger off" for its triggers, joined by spaces.
inline std::string Colliders(EnemyCharacter* enemy)
{
    std::string solid;
    std::string triggers;
    for (int32_t at = 0; at < enemy->colliders->GetLength(); ++at)
    {
        NuvraEngine::CapsuleCollider* collider = (*enemy->colliders)[at];
        std::string& into = collider->get_isTrigger() ? triggers : solid;
        into += std::string(into.empty() ? "" : " ") + (collider->get_enabled() ? "on" : "off");
    }
    return "solid " + solid + ", trigger " + triggers;
}

// The arena's player tagged as the game tags it, with health to spare and
// no grace time after a hit, and a collider for touches to come from (it
// has no character controller here).
inline NuvraEngine::Collider* TouchablePlayer(PlayerCharacter* player)
{
    NuvraEngine::GameObject* body = player->get_gameObject();
    body->set_tag(Nuvra::Vorpex::NewString(Names::kPlayerTag));
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    return body->AddComponent<NuvraEngine::BoxCollider>();
}

// The recording player's hits since the last call, or "no hit".
inline std::string TakeHits()
{
    std::string text;
    for (const std::string& hit : RecordingPlayer::s_Hits)
        text += (text.empty() ? "" : ", ") + hit;
    RecordingPlayer::s_Hits.clear();
    return text.empty() ? std::string("no hit") : "hit " + text;
}

// The owner sounds ("event <path>") and named game sounds ("sound <name>")
// since the last call, or "silent".
inline std::string TakeSounds(FakeServices& fakes)
{
    std::string text;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("event ", 0) == 0 || call.rfind("sound ", 0) == 0)
            text += (text.empty() ? "" : ", ") + call;
    fakes.m_Presentation.m_Calls.clear();
    return text.empty() ? "silent" : text;
}

inline std::string XYZ(NuvraEngine::Vector3 v)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%.3f, %.3f, %.3f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}
} // namespace Game::Testing
