// What the two composites do with the behaviours they hold: the variant
// stands in for its drawn behaviour in every operation, the parallel one
// begins, updates and ends its children by their own tests and states.

#include "Game/Enemies/Behaviours/CompositeBehaviours.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::Obj;
using BehaviourList = System::Collections::Generic::List<EnemyBehaviour*>;

namespace
{
// A null list counts as empty, so the loops below need no null test of their own.
int32_t CountOf(BehaviourList* list) { return list != nullptr ? list->GetCount() : 0; }
} // namespace

EnemyBehaviour* EnemyRandomVariantBehaviour::Selected()
{
    // An index outside the list and a destroyed variant both give null. The forwarding methods
    // then do nothing, and CanStart refuses.
    if (selected < 0 || selected >= CountOf(variants))
        return nullptr;
    EnemyBehaviour* chosen = (*variants)[selected];
    return Obj<EnemyBehaviour>(chosen) ? chosen : nullptr;
}

void EnemyRandomVariantBehaviour::ShowSelected()
{
    // Hiding comes before showing so that an object shared by two variants ends up visible when
    // one of them is selected.
    for (int32_t at = 0; at < CountOf(variants); ++at)
        if (at != selected && Obj<EnemyBehaviour>((*variants)[at]))
            (*variants)[at]->DeactivateObjects();
    if (EnemyBehaviour* chosen = Selected())
        chosen->ActivateObjects();
}

// The base Awake is not called: this object only finds its owner and draws, while the variants are
// behaviours with their own wake-up.
void EnemyRandomVariantBehaviour::Awake()
{
    owner = GetComponent<EnemyCharacter>();
    if (CountOf(variants) == 0)
        return;
    selected = NuvraEngine::Random::Range(0, variants->GetCount());
    ShowSelected();
}

bool EnemyRandomVariantBehaviour::CanStart()
{
    EnemyBehaviour* chosen = Selected();
    // Only the chosen variant's test decides; the conditions and time limit set on this composite
    // are not consulted.
    return chosen != nullptr && chosen->CanStart();
}

void EnemyRandomVariantBehaviour::Begin()
{
    if (EnemyBehaviour* chosen = Selected())
        chosen->Begin();
}

void EnemyRandomVariantBehaviour::End(bool fromSelection)
{
    if (EnemyBehaviour* chosen = Selected())
        chosen->End(fromSelection);
}

int32_t EnemyRandomVariantBehaviour::UpdateBehaviour()
{
    EnemyBehaviour* chosen = Selected();
    // Without a usable variant the base answers kDone, so the owner moves on instead of waiting.
    return chosen != nullptr ? chosen->UpdateBehaviour() : EnemyBehaviour::UpdateBehaviour();
}

void EnemyRandomVariantBehaviour::OnHoldMovementStart()
{
    if (EnemyBehaviour* chosen = Selected())
        chosen->OnHoldMovementStart();
}

void EnemyRandomVariantBehaviour::OnHoldMovementEnd()
{
    if (EnemyBehaviour* chosen = Selected())
        chosen->OnHoldMovementEnd();
}

void EnemyRandomVariantBehaviour::Reroll()
{
    // All variants are ended, not just the selected one, before the index changes and Selected
    // starts to answer another.
    for (int32_t at = 0; at < CountOf(variants); ++at)
        if (Obj<EnemyBehaviour>((*variants)[at]))
            (*variants)[at]->End(true);
    // One variant has no other to change to: waiting for a different draw
    // would redraw every frame for ever.
    if (CountOf(variants) >= 2)
        StartCoroutine(RerollRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemyRandomVariantBehaviour::RerollRoutine()
{
    const int32_t previous = selected;
    // One draw per frame until the index differs. From variant 1 of 3, a draw of 1 waits a frame
    // and draws again, while a draw of 2 ends the loop after its frame. Selected answers the new
    // variant from the draw on, but the objects change only after that wait.
    while (selected == previous)
    {
        // Tested again on every pass, because the list may have shrunk during the wait.
        if (CountOf(variants) < 2)
            co_return;
        selected = NuvraEngine::Random::Range(0, variants->GetCount());
        co_yield nullptr;
        // The composite may have been destroyed during the wait; nothing of it is touched then.
        if (!Obj<EnemyRandomVariantBehaviour>(this))
            co_return;
    }
    ShowSelected();
}

void EnemyRandomVariantBehaviour::FireVariant()
{
    EnemyBehaviour* chosen = Selected();
    // A cast of null gives null, so without a variant, or with one of another kind, the event does
    // nothing.
    if (auto* shooter = dynamic_cast<EnemyShootBehaviour*>(chosen))
        shooter->FireFromMuzzle();
    else if (auto* blaster = dynamic_cast<EnemyChargedBlastBehaviour*>(chosen))
        blaster->FireFromMuzzle();
}

void EnemyRandomVariantBehaviour::FlashVariant()
{
    EnemyBehaviour* chosen = Selected();
    if (auto* shooter = dynamic_cast<EnemyShootBehaviour*>(chosen))
        shooter->OnMuzzleFlash();
    else if (auto* blaster = dynamic_cast<EnemyChargedBlastBehaviour*>(chosen))
        blaster->ChargeNow();
}

void EnemyParallelBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    // A fresh set means no child counts as running yet; the first UpdateBehaviour begins those
    // that can start.
    runningChildren = Nuvra::Vorpex::New<BehaviourList>();
}

void EnemyParallelBehaviour::RefreshChildren()
{
    if (runningChildren == nullptr)
        runningChildren = Nuvra::Vorpex::New<BehaviourList>();
    // Leavers go before joiners, so a child that has just finished can begin again in the same
    // refresh if its CanStart allows it.
    for (int32_t at = 0; at < CountOf(children); ++at)
    {
        EnemyBehaviour* child = (*children)[at];
        if (!Obj<EnemyBehaviour>(child) || !ListContains(runningChildren, child))
            continue;
        // CanStart also serves as the test for carrying on: a running child is ended as soon as
        // its own conditions stop holding, even if it never reported kDone.
        if (child->state != kDone && child->CanStart())
            continue;
        child->End(true);
        ListRemoveAt(runningChildren, ListIndexOf(runningChildren, child));
    }
    for (int32_t at = 0; at < CountOf(children); ++at)
    {
        EnemyBehaviour* child = (*children)[at];
        if (!Obj<EnemyBehaviour>(child) || ListContains(runningChildren, child) || !child->CanStart())
            continue;
        runningChildren->Add(child);
        child->Begin();
    }
}

int32_t EnemyParallelBehaviour::UpdateBehaviour()
{
    RefreshChildren();
    for (int32_t at = 0; at < runningChildren->GetCount(); ++at)
    {
        EnemyBehaviour* child = (*runningChildren)[at];
        // A destroyed child stays in the set, since the refresh passes over it, so it has to be
        // skipped here. A locked child keeps its last state, and its time limit does not count
        // down.
        if (!Obj<EnemyBehaviour>(child) || child->locked)
            continue;
        child->TickTimeLimit();
        child->state = child->UpdateBehaviour();
    }
    // A child's kBusy stays with that child and does not keep the owner from selecting another
    // behaviour.
    return kRunning;
}

void EnemyParallelBehaviour::End(bool fromSelection)
{
    // The running set is left as it is; the next Begin replaces it.
    for (int32_t at = 0; at < CountOf(children); ++at)
        if (Obj<EnemyBehaviour>((*children)[at]))
            (*children)[at]->End(true);
    EnemyBehaviour::End(fromSelection);
}
} // namespace Game
