/*
 * Keeps a spendable count, moves it, and stores it between sessions. Gains, purchases and ladder
 * rewards all end in Add, which first makes sure the achievement data is loaded, then changes the
 * count and reports the change to the statistics and, for losses, the popup. Load and Save bypass
 * Add, so restoring a count feeds no statistic. Both depend on the console's progress switch, and
 * neither touches the paid flags or the ladder fields.
 */
#include "Game/Progression/CounterRecord.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// No live console counts as not saving: Save then does nothing and Load gives kUnsavedCount.
bool SavingProgress()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->SaveProgress;
}

// Managed int addition: wraps instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    // Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic: 2147483647
    // plus 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The achievement manager loads its data before the count moves (its load
// reads this record back from the save).
void EnsureAchievementsLoaded()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a registry there is no manager to load, and the caller's change to the count still
    // goes ahead.
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return;
    // The length of the objective-points list serves as the sign that loading is done; a null or
    // short list starts the load.
    AchievementManager* manager = registry->get_AchievementManager();
    // Its load makes one objective-points entry per character.
    if (NuvraEngine::Obj<AchievementManager>(manager) &&
        (manager->objectivePoints == nullptr ||
         manager->objectivePoints->GetCount() < AchievementManager::kCharacterCount))
        manager->Load();
}
// A missing ladder is a set-up fault: the managed null-reference error.
CounterRecord::LadderList* Required(CounterRecord::LadderList* ladder)
{
    // Turns a null ladder into a managed exception at the point of use, so callers can dereference
    // the result directly.
    if (ladder == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), "CounterRecord: the ladder is missing");
    return ladder;
}
} // namespace

// The record made on demand is kept in goalCounter, so later calls count into the same object.
CounterRecord* AchievementManager::get_GoalCounter()
{
    // A scene without the record's data still has one to count into.
    if (goalCounter == nullptr)
        goalCounter = Nuvra::Vorpex::New<CounterRecord>();
    return goalCounter;
}

// Applies no lower limit: -80 on a count of 50 leaves -30. Checking that the amount is affordable
// is up to the caller, as TrySpend does.
void CounterRecord::Add(int32_t amount, bool showPopup)
{
    // Must come before the addition. Load assigns the count outright, so a gain made first would
    // be overwritten by the saved number.
    EnsureAchievementsLoaded();
    count = WrappingAdd(count, amount);
    ResourceNeighbours& neighbours = GetResourceNeighbours();
    // An amount of 0 takes the gain branch and adds 0 to that statistic.
    if (amount < 0)
    {
        // The amount keeps its sign, so spending 30 adds -30 to the loss statistic.
        neighbours.AddToStat(NewString(kLossStatistic), amount);
        if (showPopup)
            neighbours.ShowResourceChange(kResourceKind, amount, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    }
    else
    {
        // The level database's gain notice for this kind does nothing.
        neighbours.AddToStat(NewString(kGainStatistic), amount);
    }
}

bool CounterRecord::TrySpend(int32_t amount)
{
    // Refusing 0 and below keeps a negative price from turning into a gain, and it means the
    // negation in the next step cannot overflow.
    if (amount <= 0 || count < amount)
        return false;
    Add(-amount, true);
    return true;
}

// Compares with unitCost only and, unlike TrySpend, has no test for a positive amount: a unit cost
// of 0 succeeds with any count from 0 up.
bool CounterRecord::TrySpendUnit()
{
    if (count < unitCost)
        return false;
    // Negating through unsigned keeps the smallest int defined; it wraps to itself.
    Add(static_cast<int32_t>(0u - static_cast<uint32_t>(unitCost)), true);
    return true;
}

// Only reads the price. Neither the count nor the paid flag changes here, and a result of 0 does
// not tell a paid kind from an unknown one.
int32_t CounterRecord::GetKindCost(int32_t kind) const
{
    switch (kind)
    {
    case 1:
        return paidKind1 ? 0 : costKind1;
    case 2:
        return paidKind2 ? 0 : costKind2;
    case 3:
        return paidKind3 ? 0 : costKind3;
    default:
        return 0;
    }
}

void CounterRecord::SetLadderStep(int32_t step)
{
    // Steps count from 1 and 0 means none reached, so the list's length is itself a valid step:
    // with three entries step 5 becomes 3. There is no lower limit, and a missing ladder raises
    // even for step 0.
    ladderStep = std::min(step, Required(ladder)->GetCount());
}

// Pays the current step's entry plus both bonuses. At step 2 of a ladder 10, 20, 30, with bonuses
// 5 and 3, the count grows by 28. Step and bonuses stay as they are; ResetLadder clears the step
// and ladderBonus but not rewardBonus.
void CounterRecord::CollectLadderReward()
{
    int32_t reward = 0;
    // At step 0 the ladder is not looked at, so a record without one can still pay its bonuses.
    if (ladderStep > 0)
        reward = (*Required(ladder))[ladderStep - 1].GetValue();
    Add(WrappingAdd(WrappingAdd(reward, rewardBonus), ladderBonus), true);
}

void CounterRecord::Save()
{
    if (!SavingProgress())
        return;
    // One key serves twice, as the entry in the save store and as the member inside the stored
    // object. Load relies on the same pairing.
    System::String* key = NewString(kSaveKey);
    JsonObjectNode* node = Nuvra::Vorpex::New<JsonObjectNode>();
    node->Set(key, JsonValueNode::FromNumber(count));
    SaveStore::SetJson(key, node);
}

// Replaces the count in each case: the fixed one while saving is off, the initial one without a
// usable record, else the stored number.
void CounterRecord::Load()
{
    if (!SavingProgress())
    {
        count = kUnsavedCount;
        return;
    }
    System::String* key = NewString(kSaveKey);
    JsonObjectNode* node = SaveStore::GetJson(key);
    if (node == nullptr)
    {
        count = initialCount;
        return;
    }
    // The save is outside data: a node without a number under the key
    // counts as no save at all.
    JsonValueNode* value = node->ContainsKey(key) ? node->GetValue(key) : nullptr;
    // The null test must come first, as the others read the value. NaN is refused here because it
    // would fail both range comparisons below and reach the integer cast, where its result is
    // undefined.
    if (value == nullptr || value->get_Kind() != JsonNodeKind::Number || std::isnan(value->get_Number()))
    {
        NuvraEngine::Debug::LogWarning(NewString("CounterRecord: the stored record holds no count; the initial count is taken"));
        count = initialCount;
        return;
    }
    const double number = value->get_Number();
    // Casting a double outside the int range is undefined, so the ends are clamped first:
    // 3000000000 becomes 2147483647. A fraction is cut off, 12.9 giving 12.
    count = number >= 2147483647.0    ? std::numeric_limits<int32_t>::max()
            : number <= -2147483648.0 ? std::numeric_limits<int32_t>::min()
                                      : static_cast<int32_t>(number);
    NuvraEngine::Debug::Log(
        NewString(("AchievementManager load: counter record count " + std::to_string(count) + " read from the save").c_str()));
}
} // namespace Game

// The rows name the members as the header declares them, so a renamed field or method has to be
// renamed here too.
VORPEX_BEGIN_CLASS(Game::CounterRecord, "Game", "CounterRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(initialCount, kFieldPublic)
    VORPEX_FIELD(grantAmount, kFieldPublic)
    VORPEX_FIELD(costKind1, kFieldPublic)
    VORPEX_FIELD(costKind2, kFieldPublic)
    VORPEX_FIELD(costKind3, kFieldPublic)
    VORPEX_FIELD(ladder, kFieldPublic)
    VORPEX_FIELD(unitCost, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(paidKind1, kFieldPublic)
    VORPEX_FIELD(paidKind2, kFieldPublic)
    VORPEX_FIELD(paidKind3, kFieldPublic)
    VORPEX_FIELD(ladderStep, kFieldPublic)
    VORPEX_FIELD(ladderBonus, kFieldPublic)
    VORPEX_FIELD(rewardBonus, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(Grant)
    VORPEX_METHOD(AddAmount)
    VORPEX_METHOD(TrySpend)
    VORPEX_METHOD(CanAffordUnit)
    VORPEX_METHOD(TrySpendUnit)
    VORPEX_METHOD(GetKindCost)
    VORPEX_METHOD(SetLadderStep)
    VORPEX_METHOD(ResetLadder)
    VORPEX_METHOD(CollectLadderReward)
    VORPEX_METHOD(Save)
    VORPEX_METHOD(Load)
    VORPEX_METHOD(get_Count)
    VORPEX_METHOD(set_Count)
    VORPEX_METHOD(get_PaidKind1)
    VORPEX_METHOD(set_PaidKind1)
    VORPEX_METHOD(get_PaidKind2)
    VORPEX_METHOD(set_PaidKind2)
    VORPEX_METHOD(get_PaidKind3)
    VORPEX_METHOD(set_PaidKind3)
    VORPEX_METHOD(get_LadderStep)
    VORPEX_METHOD(set_LadderStep)
    VORPEX_METHOD(get_LadderBonus)
    VORPEX_METHOD(set_LadderBonus)
    VORPEX_METHOD(get_RewardBonus)
    VORPEX_METHOD(set_RewardBonus)
    VORPEX_METHOD(IsComplete)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()
