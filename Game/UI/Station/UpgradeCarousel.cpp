/*
 * Builds one entry per owned upgrade and keeps a single selection and the shown page in step.
 * Populate creates and sets up the entries, sorts them by object name and only then numbers them,
 * so an entry selected during set-up reports itself again once its index is known. A selection
 * runs from entry to carousel: SetSelected clears the old entry, then Select shows the upgrade on
 * the station, may equip it, and moves the grid to its page. Page turns change currentPage and
 * slide the grid but leave the selection alone.
 */
#include "Game/UI/Station/UpgradeCarousel.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationModels.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// A null string reads as empty, so names and ids can be joined and compared without a null test at
// each use.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// Letters compare without their case first, as a reader orders names;
// names equal that way keep a fixed order by their exact text.
int32_t CompareNames(const std::string& a, const std::string& b)
{
    // The unsigned char parameter keeps tolower defined for bytes above 127, which UTF-8 text can
    // contain.
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    // For "Relic - ash" and "relic - Ash" the folded texts are equal, so the exact texts decide:
    // 'R' (82) is below 'r' (114) and the result is -1. Zero is left for identical texts.
    const int folded = lower(a).compare(lower(b));
    const int exact = folded != 0 ? folded : a.compare(b);
    return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

bool Refused(float guard)
{
    // True means the UI manager did not grant the transition. The question is itself a request to
    // start one, so callers ask it after their other tests.
    return !Checked(UiManager::get_Instance())->TryStartScreenTransition(guard);
}

void Reposition(Kite::KiteGrid* layout)
{
    Checked(layout)->Reposition();
}
} // namespace

// --- Entries ------------------------------------------------------------------------------------

void UpgradeCarouselEntry::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // No position yet; SetIndex gives the real one after the sort.
    index = -1;
}

void UpgradeCarouselEntry::Setup(LeveledUpgrade* shown, UpgradeCarousel* owner)
{
    // The upgrade, the carousel and the highlight have to be in place before the calls below:
    // UpdateMaterials reads the first two, SetSelected all three.
    upgrade = shown;
    carousel = owner;
    highlight = GetComponentInChildren<Kite::KiteToggle>(false);
    ApplyModel(shown);
    const int32_t kind = StationModels::KindOf(shown);
    const char* prefix = kind == 1 ? kKind1Prefix : kind == 2 ? kKind2Prefix : kOtherPrefix;
    // This name is also the sort key that CompareTo reads. The three prefixes are in alphabetical
    // order, so entries group as kind 1, kind 2, then the others, and by id inside a group.
    get_gameObject()->set_name(
        NewString((std::string(prefix) + kSeparator + Utf8(shown->id) + kSuffix).c_str()));
    UpgradeSlotTable* table = Checked(Checked(StationSupport::Player())->get_UpgradeSlots());
    // The index is still -1 here, so with four entries a page Select computes page -1 / 4 = 0 and
    // the grid stays where it is. SetIndex repeats the selection with the real index. Passing
    // false for fromUser keeps this from equipping anything.
    if (LeveledUpgrade* current = table->get_Current(); current != nullptr && Utf8(current->id) == Utf8(shown->id))
        SetSelected(true, false);
}

int32_t UpgradeCarouselEntry::CompareTo(UpgradeCarouselEntry* other)
{
    if (!Obj<UpgradeCarouselEntry>(other))
        return 1;
    return CompareNames(Utf8(get_gameObject()->get_name()), Utf8(other->get_gameObject()->get_name()));
}

void UpgradeCarouselEntry::ApplyModel(LeveledUpgrade* shown)
{
    if (shown == nullptr)
        return;
    // SetModel replaces the model before it, so of several prefabs the last one stays. The
    // materials are set again for each new model, since they belong to its renderer.
    for (GameObject* prefab : StationModels::ModelsOf(shown))
    {
        SetModel(prefab);
        UpdateMaterials();
    }
}

void UpgradeCarouselEntry::SetModel(GameObject* prefab)
{
    if (Obj<GameObject>(model))
        NuvraEngine::Object::Destroy(model);
    model = Kite::KiteTools::AddChild(Checked(modelAnchor), Checked(prefab));
}

void UpgradeCarouselEntry::UpdateMaterials()
{
    if (!Obj<GameObject>(model))
        return;
    UpgradeCarousel* owner = Checked(carousel);
    const int32_t kind = StationModels::KindOf(upgrade);
    auto* renderer = Checked(model->GetComponentInChildren<NuvraEngine::Renderer>());
    // Slot 0 depends on the upgrade's kind alone; slot 1 carries the selection and falls back to
    // the plain material, which all kinds share.
    auto* pair = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(2);
    (*pair)[0] = owner->BaseMaterialOf(kind);
    (*pair)[1] = selected ? owner->SelectedMaterialOf(kind) : owner->plainMaterial;
    renderer->set_materials(pair);
}

void UpgradeCarouselEntry::OnClick()
{
    // The selected test comes first, so a click on the entry already chosen makes no transition
    // request.
    if (selected || Refused(0.001f))
        return;
    SetSelected(true, true);
}

void UpgradeCarouselEntry::SetIndex(int32_t i)
{
    // A selected entry tells the carousel its final place. Index 5 with four entries a page is
    // page 1, so the carousel then jumps there.
    index = i;
    if (selected)
        Checked(carousel)->Select(i, upgrade, false);
}

void UpgradeCarouselEntry::SetSelected(bool value, bool fromUser)
{
    // The old entry is cleared before Select stores the new index; in the other order
    // ClearSelection would find this entry and deselect it.
    if (value)
    {
        Checked(carousel)->ClearSelection();
        carousel->Select(index, upgrade, fromUser);
    }
    if (Obj<Kite::KiteToggle>(highlight))
        highlight->Set(value);
    InputController* input = InputController::get_Instance();
    if (Obj<InputController>(input) && input->get_GamepadActive())
    {
        // With a gamepad a newly selected entry first gets a hover-off message, then becomes the
        // UI camera's selected object, then gets hover-on. A deselected one gets only the
        // hover-off below.
        bool argument = false;
        if (value)
        {
            UICamera::Notify(get_gameObject(), kHoverMessage,
                             Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &argument));
            UICamera::set_SelectedObject(get_gameObject());
        }
        argument = value;
        UICamera::Notify(get_gameObject(), kHoverMessage,
                         Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &argument));
    }
    // Has to be stored before UpdateMaterials, which picks the second material from it.
    selected = value;
    UpdateMaterials();
}

// --- The carousel -------------------------------------------------------------------------------

void UpgradeCarousel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    items = Nuvra::Vorpex::New<ObjectList>();
    entries = Nuvra::Vorpex::New<EntryList>();
    pageWidth = 640.0f;
    pageSize = 4;
    selectedIndex = -1;
}

void UpgradeCarousel::Populate()
{
    UpgradeSlotTable* table = Checked(Checked(StationSupport::Player())->get_UpgradeSlots());
    UpgradeSlotTable::EntryList* owned = Checked(table->get_OwnedEntries());
    // CreateEntry adds the entry to the list before Setup runs, so PageCount already counts it if
    // Setup selects it.
    for (int32_t i = 0; i < owned->GetCount(); ++i)
        CreateEntry()->Setup((*owned)[i], this);
    Reposition(grid);
    // The order is worked out in a copy and written back to the managed list, so the entry objects
    // stay the same and only their places change.
    std::vector<UpgradeCarouselEntry*> sorted;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        sorted.push_back((*entries)[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](UpgradeCarouselEntry* a, UpgradeCarouselEntry* b) { return a->CompareTo(b) < 0; });
    for (int32_t i = 0; i < static_cast<int32_t>(sorted.size()); ++i)
        (*entries)[i] = sorted[i];
    // Numbering waits until the whole list is in order, because a selected entry makes the
    // carousel look up pages and entries by index.
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        (*entries)[i]->SetIndex(i);
    // The current upgrade may have moved the grid to a later page in the loop above. GoToPage has
    // then set both buttons, and the previous button must stay enabled.
    if (currentPage == 0)
        Checked(prevButton)->set_IsEnabled(false);
    if (entries->GetCount() <= pageSize)
        Checked(nextButton)->set_IsEnabled(false);
}

UpgradeCarouselEntry* UpgradeCarousel::CreateEntry()
{
    GameObject* instance = Kite::KiteTools::AddChild(Checked(grid)->get_gameObject(), Checked(entryPrefab));
    UpgradeCarouselEntry* entry = Checked(instance->GetComponent<UpgradeCarouselEntry>());
    entries->Add(entry);
    return entry;
}

void UpgradeCarousel::ClearSelection()
{
    // SetSelected(false) does not come back to ClearSelection or Select, so this cannot loop. The
    // range test covers both no selection and an index that the list does not hold.
    if (selectedIndex >= 0 && selectedIndex < entries->GetCount())
        (*entries)[selectedIndex]->SetSelected(false, true);
    selectedIndex = -1;
}

void UpgradeCarousel::Select(int32_t at, LeveledUpgrade* shown, bool fromUser)
{
    selectedIndex = at;
    // The station shows the upgrade first, because the equip call takes no argument and works on
    // what is shown. Selections made by Setup and SetIndex pass false for fromUser and stop at
    // showing.
    Checked(station)->ShowUpgrade(shown);
    if (StationSupport::Player() != nullptr && !PlayerCharacter::CanActInCurrentRoom() && fromUser)
        station->EquipShownUpgrade();
    selectedPage = pageSize > 0 ? at / pageSize : 0;
    if (selectedPage != currentPage)
        GoToPage(selectedPage);
}

int32_t UpgradeCarousel::PageCount()
{
    if (pageSize <= 0)
        return 1;
    // Rounds up: with four entries a page, 8 entries give 11 / 4 = 2 pages and 9 give 12 / 4 = 3.
    // An empty list still counts as one page, which keeps the upper bound of the clamps at 0 or
    // more.
    return std::max(1, (entries->GetCount() + pageSize - 1) / pageSize);
}

void UpgradeCarousel::GoToPage(int32_t page)
{
    // A page past the entries (or before the first) is the nearest one
    // that exists.
    page = std::clamp(page, 0, PageCount() - 1);
    // Moves by the difference between the pages: from page 0 to page 2 at width 640 the grid goes
    // 1280 to the left. currentPage must therefore change only after the move.
    NuvraEngine::Transform* moved = Checked(grid)->get_transform();
    NuvraEngine::Vector3 at = moved->get_localPosition();
    at.x += -pageWidth * static_cast<float>(page - currentPage);
    moved->set_localPosition(at);
    currentPage = page;
    UpdateButtons();
}

void UpgradeCarousel::NextPage()
{
    if (Refused(-1.0f))
        return;
    // Unlike in GoToPage, the page changes first, since AnimateToPage computes its target from
    // currentPage.
    currentPage = std::min(currentPage + 1, PageCount() - 1);
    AnimateToPage();
    UpdateButtons();
}

void UpgradeCarousel::PrevPage()
{
    if (Refused(-1.0f))
        return;
    currentPage = std::max(currentPage - 1, 0);
    AnimateToPage();
    UpdateButtons();
}

void UpgradeCarousel::AnimateToPage()
{
    // Starts from where the grid is now, but the target is absolute: page 2 at width 640 is x =
    // 120 - 1280 = -1160. The y and z values are kept, so only a horizontal slide results.
    Kite::KiteTweenPosition* tween = Checked(scrollTween);
    const NuvraEngine::Vector3 at = Checked(grid)->get_transform()->get_localPosition();
    tween->from = at;
    tween->to = NuvraEngine::Vector3(kFirstPageX - pageWidth * static_cast<float>(currentPage), at.y, at.z);
    tween->ResetToBeginning();
    tween->PlayForward();
}

void UpgradeCarousel::UpdateButtons()
{
    Checked(prevButton)->set_IsEnabled(currentPage != 0);
    // Entries remain if the pages up to this one do not cover them all. With 9 entries and four a
    // page, page 1 gives 8 < 9 and enables the button; page 2 gives 12 and disables it.
    Checked(nextButton)->set_IsEnabled(pageSize * (currentPage + 1) < entries->GetCount());
}

void UpgradeCarousel::SetItemCount(int32_t n)
{
    // Removes from the end, so the items that stay keep their indexes. The second test ends the
    // loop at an empty list when n is negative.
    while (items->GetCount() > n && items->GetCount() > 0)
    {
        const int32_t last = items->GetCount() - 1;
        NuvraEngine::Object::DestroyImmediate((*items)[last]);
        ListRemoveAt(items, last);
    }
    while (items->GetCount() < n)
        items->Add(Kite::KiteTools::AddChild(Checked(itemRow)->get_gameObject(), Checked(itemPrefab)));
    Reposition(itemRow);
}

NuvraEngine::Material* UpgradeCarousel::BaseMaterialOf(int32_t kind)
{
    // Kind 1 has no pair of its own and takes the C materials, as SelectedMaterialOf does too.
    return kind == 2 ? baseMaterialA : kind == 3 ? baseMaterialB : baseMaterialC;
}

NuvraEngine::Material* UpgradeCarousel::SelectedMaterialOf(int32_t kind)
{
    return kind == 2 ? selectedMaterialA : kind == 3 ? selectedMaterialB : selectedMaterialC;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeCarouselEntry, "Game", "UpgradeCarouselEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(modelAnchor, kFieldPublic)
    VORPEX_FIELD(index, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(model, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(carousel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(highlight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(SetIndex)
    VORPEX_METHOD(SetSelected)
    VORPEX_METHOD(UpdateMaterials)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeCarousel, "Game", "UpgradeCarousel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label1, kFieldPublic)
    VORPEX_FIELD(label2, kFieldPublic)
    VORPEX_FIELD(label3, kFieldPublic)
    VORPEX_FIELD(itemPrefab, kFieldPublic)
    VORPEX_FIELD(itemRow, kFieldPublic)
    VORPEX_FIELD(items, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(station, kFieldPublic)
    VORPEX_FIELD(pageWidth, kFieldPublic)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(scrollTween, kFieldPublic)
    VORPEX_FIELD(entryPrefab, kFieldPublic)
    VORPEX_FIELD(baseMaterialC, kFieldPublic)
    VORPEX_FIELD(baseMaterialA, kFieldPublic)
    VORPEX_FIELD(baseMaterialB, kFieldPublic)
    VORPEX_FIELD(selectedMaterialC, kFieldPublic)
    VORPEX_FIELD(selectedMaterialA, kFieldPublic)
    VORPEX_FIELD(selectedMaterialB, kFieldPublic)
    VORPEX_FIELD(plainMaterial, kFieldPublic)
    VORPEX_FIELD(nextButton, kFieldPublic)
    VORPEX_FIELD(prevButton, kFieldPublic)
    VORPEX_FIELD(pageSize, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentPage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectedIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectedPage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Populate)
    VORPEX_METHOD(NextPage)
    VORPEX_METHOD(PrevPage)
    VORPEX_METHOD(SetItemCount)
VORPEX_END_CLASS()
