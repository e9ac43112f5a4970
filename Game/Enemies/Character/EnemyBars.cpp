// The enemy's health and shield bars: made at every enable from the
// balance settings' prefabs, over the anchor, with the difficulty's health
// and shield taken up; shown and hidden together with the shield's armour.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using FloatList = System::Collections::Generic::List<float>;

// The list's entry at the difficulty index, when it has one.
bool EntryAt(FloatList* list, int32_t index, float& value)
{
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return false;
    value = (*list)[index];
    return true;
}

void SetAllToOne(FloatList* list)
{
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
        (*list)[at] = 1.0f;
}

// The prefab's copy at the position, level with the world, under the
// parent, and its first gauge. A copy without a gauge could never be
// filled or hidden: it goes again, and the content error is named.
GaugeBar* MakeBar(GameObject* prefab, NuvraEngine::Vector3 position, Transform* parent, const char* role,
                  EnemyCharacter* enemy)
{
    auto* made = static_cast<GameObject*>(
        Object::Instantiate(prefab, position, NuvraEngine::Quaternion::get_identity()));
    if (made == nullptr)
        return nullptr;
    made->get_transform()->set_parent(parent);
    GaugeBar* gauge = made->GetComponentInChildren<GaugeBar>(true);
    if (gauge == nullptr)
    {
        const std::string name = Nuvra::Vorpex::StringToUtf8(prefab->get_name()).c_str();
        const std::string owner = Nuvra::Vorpex::StringToUtf8(enemy->get_gameObject()->get_name()).c_str();
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString(("The " + std::string(role) + " prefab " + name +
                                      " holds no GaugeBar; " + owner + " goes without it")
                                         .c_str()));
        Object::Destroy(made);
    }
    return gauge;
}
} // namespace

void EnemyCharacter::SetUpBars()
{
    if (settings->kind == 4)
        return;
    EnemyHealth* record = health;
    Transform* anchor =
        Object::op_Implicit(record->barAnchor) ? record->barAnchor->get_transform() : bodyTransform;
    GameFlowController* flow = GameFlowController::get_Instance();
    const int32_t difficulty = flow != nullptr ? flow->get_Difficulty() : 0;
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const bool balanced = Object::op_Implicit(balance);
    const bool boss = settings->effectiveKind == 3;

    const NuvraEngine::Vector3 origin = anchor->get_position();
    // Without a prefab the record keeps the bar it holds. A bar it held
    // from an earlier enable goes when replaced (its shield bar with it):
    // nothing could fill or show it again, and every enable would leave one.
    GameObject* prefab = balanced ? balance->GetLifeBarPrefab(settings->kind, boss) : nullptr;
    if (Object::op_Implicit(prefab))
    {
        if (Object::op_Implicit(record->bar))
            Object::Destroy(record->bar->get_gameObject());
        record->bar = MakeBar(prefab, origin + record->barOffset, anchor, "health bar", this);
    }
    float value = 0.0f;
    if (!spawnedByRoom && EntryAt(record->healthByDifficulty, difficulty, value))
    {
        record->current = value;
        maxHealth = value;
    }

    if (record->hasShield)
    {
        // Without a health bar the shield bar keeps to the anchor.
        Transform* holder = Object::op_Implicit(record->bar) ? record->bar->get_transform() : anchor;
        prefab = balanced ? balance->GetBossBarPrefab(boss) : nullptr;
        if (Object::op_Implicit(prefab))
        {
            if (Object::op_Implicit(record->shieldBar))
                Object::Destroy(record->shieldBar->get_gameObject());
            record->shieldBar = MakeBar(prefab, origin + record->shieldBarOffset, holder, "shield bar", this);
        }
        if (Object::op_Implicit(record->shieldBar))
            record->shieldBar->set_Secondary(true);
        if (EntryAt(record->shieldByDifficulty, difficulty, value))
        {
            record->shield = value;
            maxShield = value;
        }
        if (record->shieldAnimates && record->shieldAnimatorBool != nullptr && Object::op_Implicit(animator))
            animator->SetBool(record->shieldAnimatorBool, true);
    }

    if (record->oneHit)
    {
        record->current = 1.0f;
        record->shield = 1.0f;
        maxHealth = 1.0f;
        maxShield = 1.0f;
        SetAllToOne(record->healthByDifficulty);
        SetAllToOne(record->shieldByDifficulty);
        if (Object::op_Implicit(record->bar))
            record->bar->Refresh();
        if (Object::op_Implicit(record->shieldBar))
            record->shieldBar->Refresh();
    }
    ShowBars(true);
}

void EnemyCharacter::ShowBars(bool show)
{
    if (settings->kind == 4)
        return;
    EnemyHealth* record = health;
    show = show && !record->barsHidden;
    if (Object::op_Implicit(record->bar))
        record->bar->get_gameObject()->SetActive(show);
    if (!record->hasShield || !Object::op_Implicit(record->shieldBar))
        return;
    GameObject* shieldObject = record->shieldBar->get_gameObject();
    if (shieldObject->get_activeSelf() == show)
        return;
    shieldObject->SetActive(show);
    if (!record->hasExtraBars || record->extraBars == nullptr)
        return;
    for (int32_t at = 0; at < record->extraBars->GetCount(); ++at)
    {
        GameObject* extra = (*record->extraBars)[at];
        if (Object::op_Implicit(extra))
            extra->SetActive(show);
    }
}
} // namespace Game
