// The station's leveled-upgrade display: opening the machine on one of the
// player's leveled upgrades, its texts, the rig's material looks and level
// effects, the upgrade's model, stepping through the owned upgrades and
// equipping the shown one.

#include "Game/UI/Station/UpgradeStation.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/StationModels.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeCarousel.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using namespace StationSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Obj;
using MaterialArray = System::ArrayOf<Material*>;

// A null string and an empty one both come out as empty text, so comparisons and log lines built
// on this need no null test of their own.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

void ShowIfThere(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object))
        object->SetActive(shown);
}

// A new array as long as the renderer's, slot 0 kept.
MaterialArray* SameLength(NuvraEngine::Renderer* renderer)
{
    MaterialArray* current = renderer->get_sharedMaterials();
    const int32_t length = current != nullptr ? current->GetLength() : 0;
    MaterialArray* fresh = Nuvra::Vorpex::NewArray<Material*>(length);
    // Only slot 0 carries over. For a renderer with three materials the result has three slots,
    // and filling slots 1 and 2 is left to the caller.
    if (length > 0)
        (*fresh)[0] = (*current)[0];
    return fresh;
}

void SetSlot(MaterialArray* array, int32_t slot, Material* material)
{
    // A rig with fewer material slots is allowed: with a two-slot array, a write to slot 2 is
    // dropped. Only the upper bound is tested, so the slot must not be negative and the array must
    // not be null.
    if (slot < array->GetLength())
        (*array)[slot] = material;
}

void SetLabel(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->set_text(text);
}

void RefreshLabel(UILabel* label)
{
    if (Obj<UILabel>(label))
        label->MarkAsChanged();
}
} // namespace

// Caches the player's slot table, owned list and current upgrade, which the display methods then
// read. Without a player the earlier references stay as they were, and only the visuals are reset.
void UpgradeStation::RefreshPlayerRefs()
{
    if (PlayerCharacter* player = Player(); player != nullptr)
    {
        slotTable = player->get_UpgradeSlots();
        if (slotTable != nullptr)
        {
            ownedUpgrades = slotTable->get_OwnedEntries();
            currentUpgrade = slotTable->get_Current();
            std::string owned;
            // The loop condition covers a null list, which logs as empty brackets. The separator
            // goes before every id but the first.
            for (int32_t i = 0; ownedUpgrades != nullptr && i < ownedUpgrades->GetCount(); ++i)
                owned += (i > 0 ? " " : "") + Utf8(Checked((*ownedUpgrades)[i])->id);
            NuvraEngine::Debug::Log(NewString(("Upgrade station: the player owns the leveled upgrades [" + owned +
                                               "], current " +
                                               (currentUpgrade != nullptr ? Utf8(currentUpgrade->id) : "none"))
                                                  .c_str()));
        }
    }
    ResetVisuals();
}

// --- Opening -------------------------------------------------------------------------------------

void UpgradeStation::Open(LeveledUpgrade* upgrade)
{
    // Raised before anything else and still set when Open() returns, so get_IsBusy() reports true
    // while the display is up, until the flag is cleared elsewhere.
    machineBusy = true;
    SendOpenMessageA();
    SendOpenMessageB();
    HideSectionObjects();
    SetStationLightShown(true);
    SetClosedObjectShown(false);
    SetSectionsInteractive(false);
    if (Obj<NuvraEngine::Animator>(machine->animator))
        machine->animator->SetBool(NewString(kAnimatorOpenParameter), true);
    machine->state = 3;
    if (StationLight* light = parts->stationLight; Obj<StationLight>(light))
    {
        light->SetEnabled(3, true);
        // Both ends have to exist before the light's click relay is aimed at the extra button;
        // otherwise its former target stays.
        if (Obj<Kite::KitePlayTween>(light->clickRelay) && Obj<Kite::KiteButton>(parts->sections->extraButton))
            light->clickRelay->tweenTarget = parts->sections->extraButton->get_gameObject();
    }
    ApplyPanelInput();
    const NuvraEngine::Color open = panelRig->openLightColour;
    SetLightColour(open.r, open.g, open.b, open.a);
    ShowIfThere(upgradeDisplay->root, true);
    upgradeDisplay->isShown = true;
    // A null argument means the table's current upgrade, so slotTable must be set in that case.
    // With an explicit upgrade the table is not consulted.
    currentUpgrade = upgrade != nullptr ? upgrade : Checked(slotTable)->get_Current();
    // Both calls are needed: ShowUpgrade() sets the texts, the index and shownUpgrade, while
    // ApplyUpgradeVisuals() handles the model, rig materials and level effects.
    ShowUpgrade(currentUpgrade);
    ApplyUpgradeVisuals(currentUpgrade);
    GameAudioManager::PlaySound(NewString(kDisplayOpenSound));
    // These two sounds come on top of the opening sound. The flag is only read here, not reset.
    if (upgradeDisplay->openedWithUpgrade)
    {
        GameAudioManager::PlaySound(NewString(kDisplayUpgradeSound));
        GameAudioManager::PlaySound(NewString(kDisplayUpgradeSound2));
    }
    GameAudioManager::PlayMusicWithParameter(kStationMusicTrack, NewString(kMusicParameter),
                                             static_cast<float>(kDisplayMusicValue));
    NuvraEngine::Debug::Log(
        NewString(("Upgrade station: the display opens on " + Utf8(Checked(currentUpgrade)->id)).c_str()));
}

// --- Showing and stepping ------------------------------------------------------------------------

void UpgradeStation::ShowUpgrade(LeveledUpgrade* upgrade)
{
    LeveledUpgrade* u = Checked(upgrade);
    // The index is looked up again by id instead of being passed in, so opening and stepping both
    // leave shownIndex matching the list. StepUpgrade() counts on from this value.
    shownIndex = IndexOfUpgrade(u->id);
    shownUpgrade = u;
    UpgradeCarousel* view = Checked(upgradeDisplay->textView);
    // Description and details are fetched for levels 1 to 3 only. At another level, such as 0, the
    // first two labels keep their previous texts while the title below still changes.
    if (u->level >= 1 && u->level <= 3)
    {
        SetLabel(view->label1, u->GetDescription(u->level));
        SetLabel(view->label2, u->GetDetails(u->level));
    }
    RefreshLabel(view->label1);
    RefreshLabel(view->label2);
    SetLabel(view->label3, u->GetTitle());
    RefreshLabel(view->label3);
    view->SetItemCount(u->GetLevelValue());
    if (CurrentGameMode() == 2)
        if (AnchoredHintPanel* hint = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(hint))
            hint->NotifyStep(1);
    // The logged position counts from one: index 0 in a list of three reads as "1 of 3".
    NuvraEngine::Debug::Log(NewString(("Upgrade station: shows " + Utf8(u->id) + " at level " +
                                       std::to_string(u->level) + " (" + std::to_string(shownIndex + 1) + " of " +
                                       std::to_string(ownedUpgrades != nullptr ? ownedUpgrades->GetCount() : 0) +
                                       ")")
                                          .c_str()));
}

int32_t UpgradeStation::IndexOfUpgrade(System::String* id)
{
    // Ids are compared by their text, not by string object, so two separate strings with the same
    // content match.
    const std::string wanted = Utf8(id);
    for (int32_t i = 0; ownedUpgrades != nullptr && i < ownedUpgrades->GetCount(); ++i)
        if (LeveledUpgrade* owned = (*ownedUpgrades)[i]; owned != nullptr && Utf8(owned->id) == wanted)
            return i;
    // Zero is also the index of the first entry, so a caller cannot tell a missing id from a match
    // at the front.
    return 0;
}

void UpgradeStation::NextUpgrade()
{
    GameAudioManager::PlaySound(NewString(kDisplayStepSound));
    StepUpgrade(true);
}

void UpgradeStation::PreviousUpgrade()
{
    GameAudioManager::PlaySound(NewString(kDisplayStepSound));
    StepUpgrade(false);
}

void UpgradeStation::StepUpgrade(bool forward)
{
    auto* owned = Checked(ownedUpgrades);
    // The index wraps at both ends. With three owned upgrades, forward from 2 gives 3 and becomes
    // 0, and back from 0 gives -1 and becomes 2. With a single one, both directions return to it.
    // shownIndex itself is updated by ShowUpgrade().
    int32_t i = shownIndex + (forward ? 1 : -1);
    if (i >= owned->GetCount())
        i = 0;
    else if (i < 0)
        i = owned->GetCount() - 1;
    // The list's checked access raises the managed index error for an
    // empty list: stepping needs at least one owned upgrade.
    ShowUpgrade((*owned)[i]);
}

// --- Looks of the rig and the model --------------------------------------------------------------

void UpgradeStation::ApplyUpgradeVisuals(LeveledUpgrade* upgrade)
{
    LeveledUpgrade* u = Checked(upgrade);
    for (GameObject* prefab : StationModels::ModelsOf(u))
    {
        // The spawn must come first, because ApplyModelMaterials() works on modelInstance, which
        // SpawnModel() has just replaced.
        SpawnModel(prefab);
        ApplyModelMaterials(u->level);
    }
    StationDisplayRig* rig = Checked(displayRig);
    NuvraEngine::Renderer* renderer = Checked(rig->renderer);
    MaterialArray* array = SameLength(renderer);
    // Has to run before the level branches: it switches all five level effects off and puts the
    // plain display material in slot 1, both of which the branches then override. A level outside
    // 1 to 3 keeps that plain look.
    ApplyDisplayMaterials(array);
    if (u->level == 1)
    {
        ShowIfThere(rig->level1Effect, true);
        SetSlot(array, 1, rig->levelMaterial1);
    }
    else if (u->level == 2)
    {
        ShowIfThere(rig->level2Effect, true);
        ShowIfThere(rig->level2EffectB, true);
        SetSlot(array, 1, rig->levelMaterial2);
    }
    else if (u->level == 3)
    {
        ShowIfThere(rig->level3Effect, true);
        ShowIfThere(rig->level3EffectB, true);
        SetSlot(array, 1, rig->levelMaterial3);
    }
    // The array was already handed over once inside ApplyDisplayMaterials(), before slot 1 got its
    // level material, so it is handed over again here.
    renderer->set_materials(array);
}

void UpgradeStation::ApplyDisplayMaterials(MaterialArray* array)
{
    // Entering and the sections dress the rig when the panel has one; a
    // station without the display has nothing to dress.
    if (!Obj<StationDisplayRig>(displayRig) || !Obj<NuvraEngine::Renderer>(displayRig->renderer))
        return;
    StationDisplayRig* rig = displayRig;
    NuvraEngine::Renderer* renderer = rig->renderer;
    // A passed array is filled in place, which lets ApplyUpgradeVisuals() go on editing the same
    // one. Its slot 0 is refreshed from the renderer, so the base material survives.
    if (array == nullptr)
        array = SameLength(renderer);
    else if (MaterialArray* current = renderer->get_sharedMaterials();
             array->GetLength() > 0 && current != nullptr && current->GetLength() > 0)
        (*array)[0] = (*current)[0];
    SetSlot(array, 1, rig->displayMaterial);
    SetSlot(array, 2, rig->displaySlot2Material);
    // Clears what a former level left on; going from level 3 to level 1 would otherwise keep both
    // level 3 effects showing.
    for (GameObject* effect : {rig->level1Effect, rig->level2Effect, rig->level3Effect, rig->level2EffectB,
                               rig->level3EffectB})
        ShowIfThere(effect, false);
    renderer->set_materials(array);
}

void UpgradeStation::ApplyIdleMaterials()
{
    if (!Obj<StationDisplayRig>(displayRig) || !Obj<NuvraEngine::Renderer>(displayRig->renderer))
        return;
    // Slot 1 gets the level 1 material here, but the level effects are not touched.
    MaterialArray* array = SameLength(displayRig->renderer);
    SetSlot(array, 1, displayRig->levelMaterial1);
    SetSlot(array, 2, displayRig->idleSlot2Material);
    displayRig->renderer->set_materials(array);
}

void UpgradeStation::ApplyClosedMaterials()
{
    if (!Obj<StationDisplayRig>(displayRig) || !Obj<NuvraEngine::Renderer>(displayRig->renderer))
        return;
    // Copies every slot, unlike SameLength(), because only the last one is to change. With three
    // slots, 0 and 1 keep their look and 2 turns idle. A null source gives length 0, so the copy
    // loop never reads it.
    MaterialArray* current = displayRig->renderer->get_sharedMaterials();
    MaterialArray* array = Nuvra::Vorpex::NewArray<Material*>(current != nullptr ? current->GetLength() : 0);
    for (int32_t i = 0; i < array->GetLength(); ++i)
        (*array)[i] = (*current)[i];
    // The last slot is the one the display lit.
    if (array->GetLength() > 0)
        (*array)[array->GetLength() - 1] = displayRig->idleSlot2Material;
    displayRig->renderer->set_materials(array);
}

void UpgradeStation::SpawnModel(GameObject* prefab)
{
    // The former model goes before the reference is overwritten; afterwards nothing here could
    // reach it to destroy it.
    if (Obj<GameObject>(modelInstance))
        NuvraEngine::Object::Destroy(modelInstance);
    NuvraEngine::Transform* anchor = Checked(Checked(displayRig)->modelAnchor);
    modelInstance = Kite::KiteTools::AddChild(anchor->get_gameObject(), Checked(prefab));
}

void UpgradeStation::ApplyModelMaterials(int32_t level)
{
    StationDisplayRig* rig = Checked(displayRig);
    // Any level other than 2 or 3 falls back to the level 1 pair, so level 0 still dresses the
    // model.
    Material* first = level == 2 ? rig->modelMaterialA2 : level == 3 ? rig->modelMaterialA3 : rig->modelMaterialA1;
    Material* second = level == 2 ? rig->modelMaterialB2 : level == 3 ? rig->modelMaterialB3 : rig->modelMaterialB1;
    auto* renderer = Checked(Checked(modelInstance)->GetComponentInChildren<NuvraEngine::Renderer>());
    // The pair replaces the renderer's whole material list, whatever its length was, with the
    // first material in slot 0 and the second in slot 1.
    MaterialArray* pair = Nuvra::Vorpex::NewArray<Material*>(2);
    (*pair)[0] = first;
    (*pair)[1] = second;
    renderer->set_materials(pair);
}

// --- Equipping -----------------------------------------------------------------------------------

void UpgradeStation::EquipShownUpgrade()
{
    // Set by ShowUpgrade(), so an upgrade must have been shown before one can be equipped.
    LeveledUpgrade* shown = Checked(shownUpgrade);
    NuvraEngine::Debug::Log(NewString(("Upgrade station: equips " + Utf8(shown->id)).c_str()));
    StationDisplayRig* rig = Checked(displayRig);
    for (GameObject* effect : {rig->equipEffectB, rig->equipEffectA})
        if (Obj<GameObject>(effect))
        {
            // Off and on again, so that an effect still active from the last equip gets a fresh
            // activation.
            effect->SetActive(false);
            effect->SetActive(true);
        }
    UpgradeSlotTable* table = Checked(slotTable);
    table->Acquire(shown, true, 1);
    // Read back after Acquire() instead of assuming the shown upgrade, so the visuals follow what
    // the table now holds as current.
    currentUpgrade = table->get_Current();
    ApplyUpgradeVisuals(currentUpgrade);
    Checked(UiManager::get_Instance())->set_GainEffectRequested(true);
    // The sound table starts at 0 and levels at 1: level 3 plays entry 2. The range test keeps
    // other levels from indexing outside those entries.
    if (shown->level >= 1 && shown->level <= 3)
        GameAudioManager::PlaySound(NewString(kDisplayLevelSounds[shown->level - 1]));
    if (CurrentGameMode() == 2)
        StartCoroutine(LevelUpExitRoutine());
}
} // namespace Game
