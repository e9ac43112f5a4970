/*
 * Turns an index of the slot table into a visible pickup and, on collection, into an upgrade in
 * the player's slots. SetUpgrade derives the id and rarity from the index, so the three have to
 * change together through it. When the pickup is shown, a missing index is drawn at random, then
 * the id selects the model while the rarity selects materials and glow. Collection reads the same
 * three values to report, grant and count the upgrade before the pickup finishes.
 */
#include "Game/Progression/Pickups/UpgradePickup.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

namespace
{
// Gives null without a live manager, so callers test the table before they use it.
UpgradeSlotTable* SlotTable()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return Obj<UpgradeManager>(manager) ? manager->slotTable : nullptr;
}

// A null string becomes an empty one, so log lines can be built without a check of their own.
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// Compares contents, not pointers. A null never matches, not even another null, so a model entry
// without a key is passed over.
bool SameText(System::String* a, System::String* b)
{
    return a != nullptr && b != nullptr && Text(a) == Text(b);
}

void AddStat(const char* id)
{
    ProgressTracker::AddToStat(NewString(id), 1);
}
} // namespace

// Index 0 means that no upgrade has been chosen yet; OnTakenFromPoolLate then draws one.
void UpgradePickup::ManagedConstructor()
{
    Drop::ManagedConstructor();
    UpgradeIndex = 0;
    UpgradeId = NewString("");
    Rarity = 0;
}

// An index the table does not know, or a missing table, leaves the id empty rather than null.
// Index 72 gives rarity 2, and index -3 gives (-3 + 10) % 10 = 7.
void UpgradePickup::SetUpgrade(int32_t index)
{
    Amount = index;
    UpgradeIndex = index;
    UpgradeSlotTable* table = SlotTable();
    System::String* id = table != nullptr ? table->GetIdForCode(index) : nullptr;
    UpgradeId = id != nullptr ? id : NewString("");
    // The index's last digit, kept in 0..9 for negative indices too.
    Rarity = ((index % 10) + 10) % 10;
}

// A rarity can be any digit from 0 to 9, so 3 to 9 share the high band.
int32_t UpgradePickup::BandOf(int32_t rarity)
{
    if (rarity < 2)
        return 0;
    return rarity == 2 ? 1 : 2;
}

void UpgradePickup::OnEnable()
{
    Drop::OnEnable();
    ShowIndicator(kIndicatorKind);
}

void UpgradePickup::OnDisable()
{
    Drop::OnDisable();
    HideIndicator(kIndicatorKind);
}

void UpgradePickup::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void UpgradePickup::DestroyModel()
{
    if (Obj<GameObject>(ModelInstance))
        NuvraEngine::Object::Destroy(ModelInstance);
    // Cleared so that a second call finds nothing left to destroy.
    ModelInstance = nullptr;
}

// The old model goes only once there is a prefab to replace it; a missing prefab logs an error and
// leaves the current state alone.
void UpgradePickup::ShowModel(GameObject* prefab)
{
    if (!Obj<GameObject>(prefab))
    {
        const std::string line = "UpgradePickup: no model prefab for " + Text(UpgradeId) + ", the pickup shows none";
        NuvraEngine::Debug::LogError(NewString(line.c_str()), this);
        return;
    }
    DestroyModel();
    // Without a model parent the model hangs directly under the pickup itself.
    NuvraEngine::Transform* parent = Obj<NuvraEngine::Transform>(ModelParent) ? ModelParent : get_transform();
    auto* model = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    if (!Obj<GameObject>(model))
        return;
    NuvraEngine::Transform* placed = model->get_transform();
    // Parenting comes first, so the local position, rotation and scale set next are measured
    // against the new parent.
    placed->set_parent(parent);
    placed->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    placed->set_localRotation(NuvraEngine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    placed->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    ModelInstance = model;
}

void UpgradePickup::OnTakenFromPoolLate()
{
    UpgradeSlotTable* table = SlotTable();
    // A positive index set beforehand skips the draw. Otherwise each draw goes through SetUpgrade,
    // which keeps id and rarity in step, and the first positive index ends the loop.
    for (int32_t draw = 0; UpgradeIndex <= 0 && draw < kMaxDraws && table != nullptr; ++draw)
        SetUpgrade(table->PickRandomCode(1));
    // Reached when there is no table or when each draw gave 0 or less; the pickup then ends
    // without granting anything.
    if (UpgradeIndex <= 0)
    {
        NuvraEngine::Debug::LogError(NewString("UpgradePickup: no upgrade could be drawn for this pickup"), this);
        Finish();
        return;
    }

    GameObject* model = nullptr;
    // The first entry whose key equals the id wins, and a missing list simply leaves the search
    // empty.
    for (int32_t at = 0; Models != nullptr && at < Models->GetCount(); ++at)
    {
        Meshes* entry = (*Models)[at];
        if (entry != nullptr && SameText(entry->key, UpgradeId))
        {
            model = entry->mesh;
            break;
        }
    }
    // An entry that matched but carries no mesh also falls back to the default model.
    if (model == nullptr)
    {
        const std::string line = "UpgradePickup: no model of its own, showing the default for " + Text(UpgradeId);
        NuvraEngine::Debug::LogWarning(NewString(line.c_str()), this);
        model = DefaultModel;
    }
    ShowModel(model);

    // The search covers the pickup's children, because the model was placed below it and not on
    // it.
    auto* renderer = get_gameObject()->GetComponentInChildren<NuvraEngine::Renderer>();
    if (!Obj<NuvraEngine::Renderer>(renderer))
    {
        const std::string line = "UpgradePickup: no renderer to show " + Text(UpgradeId);
        NuvraEngine::Debug::LogError(NewString(line.c_str()), this);
        Finish();
        return;
    }

    // Index 72 has rarity 2 and so band 1, which selects MaterialsMid and GlowMid.
    const int32_t band = BandOf(Rarity);
    MaterialList* materials = band == 0 ? MaterialsLow : band == 1 ? MaterialsMid : MaterialsHigh;
    GameObject* glow = band == 0 ? GlowLow : band == 1 ? GlowMid : GlowHigh;
    // With no materials for the band, the model keeps the ones its prefab came with.
    if (materials != nullptr && materials->GetCount() > 0)
    {
        // The renderer takes an array while the serialized field is a list, so the entries are
        // copied over in order and set in one call.
        System::ArrayOf<NuvraEngine::Material*>* slots =
            Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(materials->GetCount());
        for (int32_t at = 0; at < materials->GetCount(); ++at)
            (*slots)[at] = (*materials)[at];
        renderer->set_materials(slots);
    }
    if (Obj<GameObject>(glow))
        glow->SetActive(true);
    ShowIndicator(kIndicatorKind);
}

// Rarity 2 and 3 count twice beyond the total: rarity 3 adds one each to collected, epic and
// rare-or-better. Rarity 0 or anything above 3 adds to the total alone.
void UpgradePickup::CountPickupStatistics(int32_t rarity)
{
    AddStat(kCollectedStat);
    switch (rarity)
    {
    case 1: AddStat(kUncommonStat); break;
    case 2:
        AddStat(kRareStat);
        AddStat(kRareOrBetterStat);
        break;
    case 3:
        AddStat(kEpicStat);
        AddStat(kRareOrBetterStat);
        break;
    default: break;
    }
}

void UpgradePickup::OnCollect()
{
    AnalyticsReporter::ReportUpgradePickup(UpgradeId, Rarity);
    // Rarity 0 and those above 3 play no sound here.
    switch (Rarity)
    {
    case 1: PlayPickupSound(kUncommonSound); break;
    case 2: PlayPickupSound(kRareSound); break;
    case 3: PlayPickupSound(kEpicSound); break;
    default: break;
    }
    // Only the grant depends on a live player with slots; the steps after it run either way.
    if (PlayerCharacter* player = Player(); Obj<PlayerCharacter>(player))
    {
        if (UpgradeSlotTable* slots = player->get_UpgradeSlots(); slots != nullptr)
            slots->Acquire(slots->GetEntryForCode(UpgradeIndex, false), true, 1);
    }
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->set_UpgradePickupTaken(true);
    CountPickupStatistics(Rarity);
    // The model is a separate instance made for this upgrade, so it is removed before the pickup
    // finishes.
    DestroyModel();
    Finish();
}
} // namespace Game

// The fields marked not serialized are filled at run time by SetUpgrade and ShowModel; the others
// come from the asset.
VORPEX_BEGIN_CLASS(Game::UpgradePickup, "Game", "UpgradePickup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ModelParent, kFieldPublic)
    VORPEX_FIELD(UpgradeIndex, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(UpgradeId, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Models, kFieldPublic)
    VORPEX_FIELD(DefaultModel, kFieldPublic)
    VORPEX_FIELD(Rarity, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(GlowLow, kFieldPublic)
    VORPEX_FIELD(GlowMid, kFieldPublic)
    VORPEX_FIELD(GlowHigh, kFieldPublic)
    VORPEX_FIELD(MaterialsLow, kFieldPublic)
    VORPEX_FIELD(MaterialsMid, kFieldPublic)
    VORPEX_FIELD(MaterialsHigh, kFieldPublic)
    VORPEX_FIELD(ModelInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetUpgrade)
VORPEX_END_CLASS()
