// Speed factors: slowing effects stack, and only the strongest (smallest)
// one applies; it scales the enemy's clock, its movement speed and its
// animator together. A factor is undone by applying its inverse (slowing
// effects never pass 0 or below).

#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"

namespace Game
{
namespace
{
float SmallestFactor(System::Collections::Generic::List<float>* factors)
{
    if (factors == nullptr || factors->GetCount() == 0)
        return 1.0f;
    float smallest = (*factors)[0];
    for (int32_t at = 1; at < factors->GetCount(); ++at)
        smallest = (*factors)[at] < smallest ? (*factors)[at] : smallest;
    return smallest;
}

// The list without its first entry equal to the factor.
System::Collections::Generic::List<float>* WithoutFirst(System::Collections::Generic::List<float>* factors, float factor)
{
    auto* kept = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    bool removed = false;
    for (int32_t at = 0; at < factors->GetCount(); ++at)
    {
        if (!removed && (*factors)[at] == factor)
            removed = true;
        else
            kept->Add((*factors)[at]);
    }
    return kept;
}

void ApplyFactor(EnemyCharacter* enemy, float factor)
{
    enemy->timeFactor *= factor;
    enemy->movement->set_Speed(enemy->movement->get_Speed() * factor);
    if (NuvraEngine::Object::op_Implicit(enemy->animator))
        enemy->animator->set_speed(enemy->animator->get_speed() * factor);
}
} // namespace

void EnemyCharacter::AddSpeedFactor(float factor)
{
    if (speedFactors == nullptr)
        speedFactors = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    if (speedFactors->GetCount() > 0)
        ApplyFactor(this, 1.0f / SmallestFactor(speedFactors));
    speedFactors->Add(factor);
    ApplyFactor(this, SmallestFactor(speedFactors));
    if (externalBody)
        slowed = true;
}

void EnemyCharacter::RemoveSpeedFactor(float factor)
{
    if (speedFactors == nullptr)
        speedFactors = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    ApplyFactor(this, 1.0f / SmallestFactor(speedFactors));
    speedFactors = WithoutFirst(speedFactors, factor);
    if (speedFactors->GetCount() > 0)
        ApplyFactor(this, SmallestFactor(speedFactors));
    if (externalBody)
        slowed = false;
}

void EnemyCharacter::ScalePace(float factor) { ApplyFactor(this, factor); }

void EnemyCharacter::ResetSpeed()
{
    // Before its first enable the factor is still 0: no factor was applied,
    // so the speed stays as it is rather than turning infinite.
    if (timeFactor > 0.0f)
        movement->set_Speed(movement->get_Speed() / timeFactor);
    timeFactor = 1.0f;
    if (NuvraEngine::Object::op_Implicit(animator))
        animator->set_speed(1.0f);
    if (externalBody)
        slowed = false;
}

void EnemyCharacter::SetFrozen(bool value)
{
    frozen = value;
    if (value)
        CancelAction(true);
    if (externalBody)
        slowed = value;
}

void EnemyCharacter::CancelAction(bool interrupted)
{
    if (!NuvraEngine::Object::op_Implicit(currentBehaviour))
        return;
    currentBehaviour->End(interrupted);
    currentBehaviour = nullptr;
}
} // namespace Game
