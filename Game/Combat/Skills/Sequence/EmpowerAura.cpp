/*
 * Turns a skill's figures into a repeating area hit. Init builds one hit and copies the reach,
 * Update adds up frame time, and Pulse sends that hit to the living enemies around the aura. Init
 * has to come first, since both other methods do nothing until it sets ready. The figures are a
 * snapshot, so a level gained later does not change a running aura.
 */
#include "Game/Combat/Skills/Sequence/EmpowerAura.h"

#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/Sequence/EmpowerSkill.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void EmpowerAura::Init(EmpowerSkill* skill)
{
    hit = AreaSkills::SkillHit(skill, static_cast<float>(skill->GetAuraDamage()),
                               Nuvra::Vorpex::NewString(EmpowerSkill::kHitSource));
    reach = skill->auraValue;
    duration = skill->GetDuration();
    upgraded = skill->level >= skill->blastLevel;
    sincePulse = 0.0f;
    ready = true;
}

void EmpowerAura::Update()
{
    if (!ready)
        return;
    sincePulse += NuvraEngine::Time::get_deltaTime();
    if (sincePulse < kPulseInterval)
        return;
    // Subtracting keeps the overshoot, where a reset to zero would make the pulses drift late:
    // 0.48 plus a 0.05 frame gives 0.53, so one pulse goes out and 0.03 carries over.
    sincePulse -= kPulseInterval;
    Pulse();
}

int32_t EmpowerAura::Pulse()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!ready || registry == nullptr || reach <= 0.0f)
        return 0;
    const NuvraEngine::Vector3 at = get_transform()->get_position();
    auto* near = registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, reach);
    int32_t struck = 0;
    for (int32_t index = 0; near != nullptr && index < near->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*near)[index];
        if (!NuvraEngine::Object::op_Implicit(enemy) || enemy->get_IsDead())
            continue;
        // The copy gets the aura's present position as its origin, since the aura moves with the
        // player after Init.
        HitData aimed = hit;
        aimed.origin = at;
        enemy->TakeHit(aimed);
        ++struck;
    }
    return struck;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EmpowerAura, "Game", "EmpowerAura", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(reach, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(duration, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgraded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sincePulse, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ready, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Pulse)
VORPEX_END_CLASS()
