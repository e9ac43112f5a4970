// Which of its behaviours an enemy runs. The list is in priority order
// (index 0 first, the last one the fallback); a behaviour answers a state
// code each update: 2 keeps it busy, 3 says it is done, anything else lets
// a higher-priority behaviour take over on the enemy's thinking ticks.

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::Object;

namespace
{
constexpr int32_t kBusy = 2;
constexpr int32_t kDone = 3;
constexpr int32_t kDecisionGroups = 3;

// The behaviour the link hands over to at the end, when it acts there and
// that behaviour can start now; otherwise none.
EnemyBehaviour* EndLinkTarget(EnemyBehaviour* behaviour)
{
    BehaviourLink* link = behaviour->link;
    if (link == nullptr || !link->enabled || link->atBegin || !Object::op_Implicit(link->next))
        return nullptr;
    return link->next->CanStart() ? link->next : nullptr;
}

// The behaviour's place in the list; the list's length when absent, so an
// outside link never counts as earlier.
int32_t PlaceOf(System::Collections::Generic::List<EnemyBehaviour*>* list, EnemyBehaviour* behaviour)
{
    for (int32_t at = 0; at < list->GetCount(); ++at)
    {
        if ((*list)[at] == behaviour)
            return at;
    }
    return list->GetCount();
}
} // namespace

void EnemyCharacter::SelectBehaviour()
{
    if (behaviours == nullptr)
        return;
    EnemyBehaviour* current = Object::op_Implicit(currentBehaviour) ? currentBehaviour : nullptr;
    if (current != nullptr)
    {
        if (current->state == kBusy)
            return;
        if (current->state == kDone)
        {
            current->End(true);
            if (EnemyBehaviour* next = EndLinkTarget(current))
            {
                currentBehaviour = next;
                next->Begin();
                return;
            }
            currentBehaviour = nullptr;
            current = nullptr;
        }
        else if (settings->groupedThinking)
        {
            // Grouped enemies spread their decisions over the ticks.
            const int32_t tick = EnemyClassState::Get().tickCounter;
            const bool thinks = settings->everyNthTick && settings->thinkInterval > 1
                                    ? tick % settings->thinkInterval == 0
                                    : tick % kDecisionGroups == thinkGroup;
            if (!thinks)
                return;
        }
    }

    const int32_t count = behaviours->GetCount();
    for (int32_t at = 0; at < count; ++at)
    {
        EnemyBehaviour* candidate = (*behaviours)[at];
        if (!Object::op_Implicit(candidate) || !candidate->CanStart())
            continue;
        if (candidate == current)
            return;
        if (current != nullptr)
        {
            current->End(true);
            // The ending behaviour's link wins when it points above the
            // newcomer.
            if (EnemyBehaviour* next = EndLinkTarget(current); next != nullptr && PlaceOf(behaviours, next) < at)
            {
                currentBehaviour = next;
                next->Begin();
                return;
            }
        }
        currentBehaviour = candidate;
        candidate->Begin();
        return;
    }
    // Nobody can start: the fallback runs without a beginning.
    if (count > 0)
        currentBehaviour = (*behaviours)[count - 1];
}

void EnemyCharacter::OnBehaviourBegan(EnemyBehaviour* began)
{
    for (int32_t at = 0; behaviours != nullptr && at < behaviours->GetCount(); ++at)
    {
        if (Object::op_Implicit((*behaviours)[at]))
            (*behaviours)[at]->DeactivateObjects();
    }
    if (Object::op_Implicit(began))
        began->ActivateObjects();
}

void EnemyCharacter::ReleaseBehaviourLock()
{
    if (Object::op_Implicit(currentBehaviour))
        currentBehaviour->locked = false;
}
} // namespace Game
