/*
 * Keeps two parallel lists, targets and the widgets showing them, and brings them into line in
 * Refresh. Add, Remove and Show do not touch widgets; they set the countdown to 0 so that the next
 * Refresh does the work. Hide and Clear act at once and hand the widgets back to the manager's
 * pool. A disabled group holds no widgets but keeps its targets, so a later Show can bring them
 * back.
 */
#include "Game/UI/Indicators/TargetIndicatorGroup.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/UI/Indicators/TargetIndicator.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
// The game mode whose groups may be held back (shownInModeOne false).
constexpr int32_t kRestrictedGameMode = 1;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Without a live flow controller the mode reads as 0, which is not the restricted one, so Show is
// not refused.
int32_t CurrentGameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Live(flow) ? flow->get_GameMode() : 0;
}

// The sort's origin: the player's position, the world origin while there
// is no player.
Vector3 PlayerPosition()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr ||
        !registry->get_Players()->ContainsKey(registry->get_SelectedCharacter()))
        return Vector3(0.0f, 0.0f, 0.0f);
    GameObject* player = registry->GetPlayerObject();
    return Live(player) ? player->get_transform()->get_position() : Vector3(0.0f, 0.0f, 0.0f);
}
} // namespace

void TargetIndicatorGroup::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    EnsureLists();
}

// Creates only the list that is missing, so repeated calls keep the existing contents.
void TargetIndicatorGroup::EnsureLists()
{
    if (targets == nullptr)
        targets = Nuvra::Vorpex::New<TargetList>();
    if (indicators == nullptr)
        indicators = Nuvra::Vorpex::New<IndicatorList>();
}

// The list is not searched first: a target added twice holds two entries and needs two Remove
// calls.
void TargetIndicatorGroup::Add(GameObject* target)
{
    EnsureLists();
    targets->Add(target);
    countdown = 0;
}

void TargetIndicatorGroup::Remove(GameObject* target)
{
    EnsureLists();
    if (ListRemove(targets, target))
        countdown = 0;
}

void TargetIndicatorGroup::Show()
{
    EnsureLists();
    // The mode is checked only when Show is called; a group that is already enabled stays so if
    // the mode changes later.
    if (CurrentGameMode() == kRestrictedGameMode && !shownInModeOne)
        return;
    if (enabled)
        return;
    enabled = true;
    if (targets->GetCount() > 0)
        countdown = 0;
}

void TargetIndicatorGroup::Hide(TargetIndicatorManager* manager)
{
    EnsureLists();
    // Widgets are acquired only in Refresh while the group is enabled, so a disabled group has
    // none to give back.
    if (!enabled)
        return;
    enabled = false;
    while (indicators->GetCount() > 0)
    {
        TargetIndicator* first = (*indicators)[0];
        // The widget leaves this list before it enters the pool, so it is never listed in both.
        ListRemoveAt(indicators, 0);
        manager->ReleaseIndicator(first);
    }
}

void TargetIndicatorGroup::Clear(TargetIndicatorManager* manager)
{
    // Hide comes first because it also creates missing lists, which the Clear call below relies on
    // even when the group is already disabled.
    Hide(manager);
    targets->Clear();
    countdown = 0;
}

void TargetIndicatorGroup::ApplyDefault(TargetIndicatorManager* manager)
{
    if (shownByDefault)
        Show();
    else
        Hide(manager);
}

// Returns the first widget showing the target. Null also covers a target beyond the maximum, one
// not yet bound by a refresh, and a disabled group.
TargetIndicator* TargetIndicatorGroup::FindIndicator(GameObject* target)
{
    EnsureLists();
    for (int32_t i = 0; i < indicators->GetCount(); ++i)
    {
        TargetIndicator* indicator = (*indicators)[i];
        if (Live(indicator) && indicator->get_Target() == target)
            return indicator;
    }
    return nullptr;
}

void TargetIndicatorGroup::Refresh(TargetIndicatorManager* manager)
{
    if (!enabled)
        return;
    EnsureLists();
    // An interval of 15 gives a refresh on every 15th call: 14 calls count down to 1 and the next
    // reaches 0. A countdown set to 0 becomes -1 here and refreshes at once.
    if (--countdown > 0)
        return;
    countdown = manager->get_RefreshInterval();

    // Runs backwards so that a removal shifts only entries that were already checked.
    for (int32_t i = targets->GetCount() - 1; i >= 0; --i)
    {
        if (!Live((*targets)[i]))
            ListRemoveAt(targets, i);
    }
    const int32_t count = targets->GetCount();
    // A maximum of 0 or less means no limit: five targets show 3 with a maximum of 3, and all 5
    // with a maximum of 0.
    const int32_t shown = maximumShown > 0 ? std::min(maximumShown, count) : count;

    // When all targets fit, their order does not matter and the sort is skipped.
    if (shown < count)
    {
        // Squared distances taken once, then the targets written back in
        // ascending order (equal distances in no particular order).
        const Vector3 origin = PlayerPosition();
        std::vector<std::pair<float, int32_t>> order;
        order.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector3 offset = (*targets)[i]->get_transform()->get_position() - origin;
            order.emplace_back(offset.get_sqrMagnitude(), i);
        }
        std::sort(order.begin(), order.end(),
                  [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) { return a.first < b.first; });
        // The sorted order goes into a second list first, since writing straight into targets
        // would overwrite entries still to be read: for A, B, C in the order C, A, B, the first
        // write would lose A.
        TargetList* sorted = Nuvra::Vorpex::New<TargetList>();
        for (const std::pair<float, int32_t>& entry : order)
            sorted->Add((*targets)[entry.second]);
        for (int32_t i = 0; i < count; ++i)
            (*targets)[i] = (*sorted)[i];
    }

    // Which widgets go does not matter, because the final loop binds the remaining ones afresh by
    // index.
    while (indicators->GetCount() > shown)
    {
        TargetIndicator* first = (*indicators)[0];
        ListRemoveAt(indicators, 0);
        manager->ReleaseIndicator(first);
    }
    while (indicators->GetCount() < shown)
    {
        TargetIndicator* indicator = manager->AcquireIndicator();
        // Without a usable prefab no widget can be made; the manager said why.
        if (indicator == nullptr)
            break;
        indicators->Add(indicator);
        // A pooled widget may still carry another group's icon and marks. Bind does not set the
        // kind, so this has to come before it.
        indicator->PrepareForKind(kind);
    }
    // Bounded by the widgets, not by shown, because the loop above may have stopped early; there
    // are never more widgets than targets here.
    for (int32_t i = 0; i < indicators->GetCount(); ++i)
        (*indicators)[i]->Bind((*targets)[i]);
}
} // namespace Game

// Only the four settings are serialized. The countdown, the enabled flag and both lists are
// run-time state.
VORPEX_BEGIN_CLASS(Game::TargetIndicatorGroup, "Game", "TargetIndicatorGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(maximumShown, kFieldPublic)
    VORPEX_FIELD(shownByDefault, kFieldPublic)
    VORPEX_FIELD(shownInModeOne, kFieldPublic)
    VORPEX_FIELD(countdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(enabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(indicators, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(ApplyDefault)
    VORPEX_METHOD(FindIndicator)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
