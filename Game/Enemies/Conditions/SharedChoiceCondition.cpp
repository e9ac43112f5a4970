/*
 * Gives each condition a band of a shared draw at Init, tests the draw against that band when
 * asked, and renews the draw when the behaviour ends. Conditions with the same key and table
 * affect each other: one StartRest changes what the whole group reads.
 */
#include "Game/Enemies/Conditions/SharedChoiceCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Random/RandomSlotTable.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
System::String* SharedChoiceCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void SharedChoiceCondition::Init(EnemyCharacter* owner)
{
    table = NuvraEngine::Object::op_Implicit(owner) ? owner->drawTable : nullptr;
    // A missing key also clears the table, because Evaluate and OnBehaviourEnded test the table
    // alone.
    if (table == nullptr || key == nullptr)
    {
        // Without a table or a key there is no group to take turns in.
        table = nullptr;
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("A shared choice condition needs an enemy draw table and a key; it never holds."));
        return;
    }
    // The slot is added with the weight of this moment, while InBand reads weight again on each
    // call, so weight must stay unchanged afterwards.
    bandStart = table->AddSlot(key, weight);
}

bool SharedChoiceCondition::InBand()
{
    const float value = table->GetRoll(key);
    // Half-open, so neighbours never both hold: a start of 30 and a weight of 20 accept 30 but not
    // 50, which is left to the next band. A weight of 0 accepts nothing.
    return bandStart <= value && value < bandStart + weight;
}

bool SharedChoiceCondition::Evaluate(EnemyBehaviour*) { return table != nullptr && InBand(); }

void SharedChoiceCondition::OnBehaviourEnded(EnemyCharacter*)
{
    if (table == nullptr)
        return;
    // Drawn once and reused for every redraw below, so avoiding a repeat does not change the
    // length of the rest.
    const float delay = NuvraEngine::Random::Range(redrawDelayMin, redrawDelayMax);
    table->StartRest(key, delay);
    if (!avoidRepeat)
        return;
    // A resting key reads outside every band, so this only repeats when the
    // new draw is readable at once (a delay of 0 or less).
    for (int redraws = 0; redraws < kMaxRepeatRedraws && InBand(); ++redraws)
        table->StartRest(key, delay);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SharedChoiceCondition, "Game", "SharedChoiceCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(key, kFieldPublic)
    VORPEX_FIELD(weight, kFieldPublic)
    VORPEX_FIELD(avoidRepeat, kFieldPublic)
    VORPEX_FIELD(redrawDelayMin, kFieldPublic)
    VORPEX_FIELD(redrawDelayMax, kFieldPublic)
    VORPEX_FIELD(table, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bandStart, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
