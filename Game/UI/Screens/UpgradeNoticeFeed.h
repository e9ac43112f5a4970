#pragma once
// UpgradeNoticeFeed: the HUD list of gained and lost upgrades. Upgrade
// code queues notices on the UI manager (ShowUpgradeNotice to add one,
// ShowUpgradeRemovedNotice to remove one); the feed drains both queues with
// routines that run on the UI manager, keeps one UpgradeNoticeEntry per
// notice under its grid (at most kMaxEntries, one per upgrade id) and sizes
// its background to the entry count. Notices arriving before the first
// drain ends are added without their timed detail (instant mode); the UI
// manager's notices-reset event empties the feed and turns it back on.
//
//   ui->ShowUpgradeNotice(3, id, NewString(""), false, false);   // shows in the feed
//   feed->Resize();   // max(60 * count + 70, 112) with the defaults

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteGrid;
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UiNotice;
class UpgradeNoticeEntry;

class UpgradeNoticeFeed : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeNoticeFeed, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<UpgradeNoticeEntry*>;

    static constexpr int32_t kMaxEntries = 30;
    static constexpr int32_t kOtherKind = 5;
    static constexpr const char* kCompanionName = "NoticeFeedCompanion";
    // Icon-name prefixes of the upgrade kinds and of every other notice.
    static constexpr const char* kKindTwoPrefix = "Offer2_";
    static constexpr const char* kKindThreePrefix = "Offer3_";
    static constexpr const char* kKindFourPrefix = "Offer4_";
    static constexpr const char* kOtherPrefix = "Notice_";

    void ManagedConstructor() override;
    void OnEnable() { Subscribe(); }
    void OnDisable() { Unsubscribe(); }
    void Subscribe();
    void Unsubscribe();
    void Update();

    void AddNotice(UiNotice* notice);
    void RemoveNotice(UiNotice* notice);
    void Clear();
    void Resize();
    bool HasEntryFor(System::String* id);
    static void SetBehavioursEnabled(NuvraEngine::GameObject* root, bool enabled);

    NuvraEngine::Color KindColour(int32_t kind);
    int32_t DepthBase();
    static const char* KindPrefix(int32_t kind);
    static System::String* NameKey(int32_t kind, System::String* id);
    static System::String* DescriptionKey(int32_t kind, System::String* id);

    EntryList* get_Entries() { return entries; }
    System::Collections::IEnumerator* DrainRoutine();
    System::Collections::IEnumerator* RemovalRoutine();

    Kite::ToolkitWidget* background;
    bool suppressed;
    float addDelay;
    float delayedWait;
    float betweenWait;
    NuvraEngine::Color kindThreeColour;
    NuvraEngine::Color kindFourColour;
    NuvraEngine::Color kindTwoColour;
    NuvraEngine::Color kindFiveColour;
    Kite::KiteTweener* feedTween;
    Kite::KiteGrid* grid;
    System::String* entryName;
    System::String* specialEntryName;
    NuvraEngine::GameObject* entryPrefab;
    int32_t entryWidth;
    int32_t margin;
    bool delayInstant;
    EntryList* entries;
    int32_t minimumWidth;
    bool instantMode;
    NuvraEngine::GameObject* companion;
    NuvraEngine::GameObject* companionComponent;
    bool hidden;

private:
    void UpdateVisibility();
    void Reposition();
    void SetBackground(bool enabled);
    Nuvra::Vorpex::ManagedEnumerator DrainBody();
    Nuvra::Vorpex::ManagedEnumerator RemovalBody();
};
} // namespace Game
