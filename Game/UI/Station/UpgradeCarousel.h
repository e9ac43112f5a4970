#pragma once
// UpgradeCarousel: the station's paged browser of the player's leveled
// upgrades. Populate fills the grid with one UpgradeCarouselEntry per owned
// upgrade (each showing the upgrade's model from the HUD's model table),
// sorts them by kind and id and selects the slot table's current one; the
// page buttons scroll the grid a page of pageSize entries at a time, a
// selection jumps to its page at once. It is also the display's text view:
// three labels and a row of items whose number SetItemCount keeps.
//
//   carousel->Populate();            // once, when the panel starts
//   carousel->NextPage();            // page 1: the grid tweens to x = 120 - 640
//   carousel->SetItemCount(3);       // three items in the row
//
// Clicks and page turns are refused while the UI manager refuses a screen
// transition.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
} // namespace NuvraEngine

namespace Kite
{
class KiteButton;
class KiteGrid;
class KiteToggle;
class KiteTweenPosition;
} // namespace Kite

namespace Game
{
class LeveledUpgrade;
class UILabel;
class UpgradeCarousel;
class UpgradeStation;

class UpgradeCarouselEntry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeCarouselEntry, NuvraEngine::ScriptBehaviour)
public:
    // The name's parts: a prefix by kind (1, 2, any other), then the id.
    static constexpr const char* kKind1Prefix = "Ability";
    static constexpr const char* kKind2Prefix = "Relic";
    static constexpr const char* kOtherPrefix = "Upgrade";
    static constexpr const char* kSeparator = " - ";
    static constexpr const char* kSuffix = " entry";
    // The hover notification a controller-driven selection sends.
    static constexpr const char* kHoverMessage = "OnHover";

    void ManagedConstructor() override;
    void Setup(LeveledUpgrade* shown, UpgradeCarousel* owner);
    void OnClick();
    void SetIndex(int32_t i);
    void SetSelected(bool value, bool fromUser);
    void ApplyModel(LeveledUpgrade* shown);
    void SetModel(NuvraEngine::GameObject* prefab);
    void UpdateMaterials();
    // 1 when the other entry is missing; else the order of the two names.
    int32_t CompareTo(UpgradeCarouselEntry* other);
    bool get_Selected() { return selected; }

    // Serialized.
    NuvraEngine::GameObject* modelAnchor;
    // Run time.
    int32_t index;
    LeveledUpgrade* upgrade;
    bool selected;
    NuvraEngine::GameObject* model;
    UpgradeCarousel* carousel;
    Kite::KiteToggle* highlight;
};

class UpgradeCarousel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeCarousel, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<UpgradeCarouselEntry*>;
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // Where the first page sits.
    static constexpr float kFirstPageX = 120.0f;

    void ManagedConstructor() override;
    void Start() { Populate(); }
    void Populate();
    UpgradeCarouselEntry* CreateEntry();
    void Select(int32_t at, LeveledUpgrade* shown, bool fromUser);
    void ClearSelection();
    void GoToPage(int32_t page);
    void NextPage();
    void PrevPage();
    void AnimateToPage();
    void UpdateButtons();
    void SetItemCount(int32_t n);
    // The number of pages the entries fill (at least one).
    int32_t PageCount();
    // The materials of an upgrade kind: kind 2 the A pair, kind 3 the B
    // pair, every other kind the C pair.
    NuvraEngine::Material* BaseMaterialOf(int32_t kind);
    NuvraEngine::Material* SelectedMaterialOf(int32_t kind);

    // Serialized, in this order.
    UILabel* label1;
    UILabel* label2;
    UILabel* label3;
    NuvraEngine::GameObject* itemPrefab;
    Kite::KiteGrid* itemRow;
    ObjectList* items;
    UpgradeStation* station;
    float pageWidth;
    Kite::KiteGrid* grid;
    Kite::KiteTweenPosition* scrollTween;
    NuvraEngine::GameObject* entryPrefab;
    NuvraEngine::Material* baseMaterialC;
    NuvraEngine::Material* baseMaterialA;
    NuvraEngine::Material* baseMaterialB;
    NuvraEngine::Material* selectedMaterialC;
    NuvraEngine::Material* selectedMaterialA;
    NuvraEngine::Material* selectedMaterialB;
    NuvraEngine::Material* plainMaterial;
    Kite::KiteButton* nextButton;
    Kite::KiteButton* prevButton;
    int32_t pageSize;
    // Run time.
    EntryList* entries;
    int32_t currentPage;
    int32_t selectedIndex;
    int32_t selectedPage;
};
} // namespace Game
