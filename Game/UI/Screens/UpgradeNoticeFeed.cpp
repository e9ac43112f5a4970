/*
 * Turns notices waiting at the UI manager into a row of icon entries, and takes entries away
 * again. Update polls the manager and starts routines on it; these take the notices one by one and
 * pass them to AddNotice or RemoveNotice, which edit the entry list, the grid and the background
 * width together. A new entry takes its colour and depth from the feed, then builds its icon name
 * and text. The instant flag, set on subscribing and on a reset, keeps details closed until a
 * drain has run to its end.
 */
#include "Game/UI/Screens/UpgradeNoticeFeed.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Screens/UpgradeNoticeEntry.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Notices that are not upgrades but name one of three fixed things.
struct TableId
{
    const char* m_Id;
    const char* m_NameKey;
    // Follows the character number in the description key, in place of the separator, id and
    // suffix used for other ids.
    const char* m_Ending;
};
constexpr TableId kTableIds[] = {{"roomCardReward", "notice_RoomCardReward", "_reward"},
                                 {"healthBoost", "notice_HealthBoost", "_health"},
                                 {"powerBoost", "notice_PowerBoost", "_power"}};
constexpr const char* kOtherNamePrefix = "notice_";
constexpr const char* kOtherNameSuffix = "Name";
constexpr const char* kDescriptionPrefix = "notice_character";
constexpr const char* kDescriptionSeparator = "_";
constexpr const char* kDescriptionSuffix = "Description";

// A null string becomes an empty one, so the callers can compare and join without a null check.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// The result points into the constant table and stays valid; null means the key has to be built
// from the id.
const TableId* FindTableId(System::String* id)
{
    const std::string text = Utf8(id);
    for (const TableId& entry : kTableIds)
        if (text == entry.m_Id)
            return &entry;
    return nullptr;
}

UpgradeEffect* FindUpgrade(int32_t kind, System::String* id)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return Obj<UpgradeManager>(manager) ? manager->FindInCollection(id, kind) : nullptr;
}

// Falls back to character 0 when there is no registry.
int32_t CharacterIndex()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

bool IsUpgradeKind(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 4;
}

UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}
} // namespace

void UpgradeNoticeFeed::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    addDelay = 0.5f;
    delayedWait = 1.5f;
    entryWidth = 60;
    margin = 35;
    delayInstant = true;
    entries = Nuvra::Vorpex::New<EntryList>();
    minimumWidth = 112;
    instantMode = true;
}

// The reset event calls Clear through a lookup by name with no parameters, so the name here must
// match the method and its entry in the registration table.
void UpgradeNoticeFeed::Subscribe()
{
    if (UiManager* ui = LiveUi())
        ui->add_noticesReset(static_cast<UiNoticesResetEvent*>(Nuvra::Vorpex::NewDelegate(
            UiNoticesResetEvent::VorpexClass(), this, VorpexClass()->FindMethod("Clear", 0, 0))));
    instantMode = true;
}

void UpgradeNoticeFeed::Unsubscribe()
{
    // This is a new delegate object; the removal relies on delegates being equal when their target
    // and method are the same.
    if (UiManager* ui = LiveUi())
        ui->remove_noticesReset(static_cast<UiNoticesResetEvent*>(Nuvra::Vorpex::NewDelegate(
            UiNoticesResetEvent::VorpexClass(), this, VorpexClass()->FindMethod("Clear", 0, 0))));
}

void UpgradeNoticeFeed::Update()
{
    UpdateVisibility();
    if (UiManager* ui = LiveUi())
    {
        if (ui->HasAcquiredNotice())
            ui->StartCoroutine(DrainRoutine());
        if (ui->HasRemovedNotice())
            ui->StartCoroutine(RemovalRoutine());
    }
    // Also covers a list emptied by Clear, which leaves the background alone.
    if (entries->GetCount() == 0)
        SetBackground(false);
}

void UpgradeNoticeFeed::UpdateVisibility()
{
    UiManager* ui = LiveUi();
    // The companion is looked up again on each frame until it is found, and once more if it is
    // destroyed. Until then the feed's hidden state does not change.
    if (!Obj<GameObject>(companion) && ui != nullptr)
        companion = ui->FindPanelCompanion(NewString(kCompanionName));
    if (!Obj<GameObject>(companion))
        return;
    companionComponent = companion;
    const bool shown = companionComponent->get_activeInHierarchy();
    if (!hidden && !shown)
    {
        // Rewinding on hiding puts the feed at the tween's start, so the next showing plays the
        // whole way in. The hidden flag makes each branch run once per change.
        if (Obj<Kite::KiteTweener>(feedTween))
            feedTween->ResetToBeginning();
        hidden = true;
    }
    else if (hidden && shown)
    {
        if (Obj<Kite::KiteTweener>(feedTween))
            feedTween->PlayForward();
        hidden = false;
    }
}

void UpgradeNoticeFeed::SetBackground(bool enabled)
{
    if (Obj<Kite::ToolkitWidget>(background) && background->get_enabled() != enabled)
        background->set_enabled(enabled);
}

System::Collections::IEnumerator* UpgradeNoticeFeed::DrainRoutine()
{
    return DrainBody();
}

System::Collections::IEnumerator* UpgradeNoticeFeed::RemovalRoutine()
{
    return RemovalBody();
}

// The routines run on the UI manager: they outlive a destroyed feed, so
// each step checks that the feed is still there.
Nuvra::Vorpex::ManagedEnumerator UpgradeNoticeFeed::DrainBody()
{
    // A suppressed feed leaves before taking anything, so the notices stay with the manager.
    if (suppressed)
        co_return;
    for (float waited = 0.0f; waited < addDelay; waited += NuvraEngine::Time::get_unscaledDeltaTime())
        co_yield nullptr;
    // The first pass takes acquired notices until none is left, the second the removed ones. In
    // this order a notice that was both acquired and removed gets its entry before the removal
    // looks for it.
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        while (true)
        {
            UiManager* ui = LiveUi();
            if (ui == nullptr || !Obj<UpgradeNoticeFeed>(this))
                co_return;
            UiNotice* notice = pass == 0 ? ui->TakeAcquiredNotice() : ui->TakeRemovedNotice();
            if (notice == nullptr)
                break;
            // A flagged notice waits longer: with the constructor's values it appears about 0.5 +
            // 1.5 = 2 seconds after the routine starts, if it is the first. The feed is checked
            // again afterwards, since it may have been destroyed during the wait.
            if (notice->flagA)
                for (float waited = 0.0f; waited < delayedWait; waited += NuvraEngine::Time::get_unscaledDeltaTime())
                    co_yield nullptr;
            if (!Obj<UpgradeNoticeFeed>(this))
                co_return;
            if (pass == 0)
                AddNotice(notice);
            else
                RemoveNotice(notice);
            for (float waited = 0.0f; waited < betweenWait; waited += NuvraEngine::Time::get_unscaledDeltaTime())
                co_yield nullptr;
        }
    }
    // Reached only when both passes are done. Entries added by this drain after a reset keep their
    // details closed, and those of later drains open them.
    if (Obj<UpgradeNoticeFeed>(this))
        instantMode = false;
}

Nuvra::Vorpex::ManagedEnumerator UpgradeNoticeFeed::RemovalBody()
{
    if (suppressed)
        co_return;
    UiManager* ui = LiveUi();
    // Takes all waiting removals in one frame, without the pauses of the drain.
    while (ui != nullptr && ui->HasRemovedNotice())
        RemoveNotice(ui->TakeRemovedNotice());
    co_yield nullptr;
    if (!Obj<UpgradeNoticeFeed>(this))
        co_return;
    // RemoveNotice has already laid out the row; this repeats it one frame later, with the
    // destroyed entries a frame behind.
    Reposition();
    Resize();
}

void UpgradeNoticeFeed::Reposition()
{
    if (Obj<Kite::KiteGrid>(grid))
        grid->Reposition();
}

void UpgradeNoticeFeed::AddNotice(UiNotice* notice)
{
    // A notice that arrives when the row is full is dropped, not kept for later, because the
    // routine has already taken it from the manager.
    if (suppressed || notice == nullptr || entries->GetCount() >= kMaxEntries)
        return;
    // Ids are compared without their kind, so one id gets one entry. Notices of the other kind are
    // exempt and may repeat.
    if (notice->kind != kOtherKind && HasEntryFor(notice->id))
        return;
    if (!Obj<GameObject>(entryPrefab))
        return;
    SetBackground(true);
    GameObject* parent = Obj<Kite::KiteGrid>(grid) ? grid->get_gameObject() : get_gameObject();
    GameObject* object = Kite::KiteTools::AddChild(parent, entryPrefab);
    // Wider than the entry's own special field, which follows flagB alone: a notice of the other
    // kind gets the special object name but not the special colour or heading.
    const bool special = notice->kind == kOtherKind || notice->flagB;
    object->set_name(special ? specialEntryName : entryName);
    UpgradeNoticeEntry* entry = object->GetComponent<UpgradeNoticeEntry>();
    if (!Obj<UpgradeNoticeEntry>(entry))
    {
        NuvraEngine::Object::Destroy(object);
        return;
    }
    // The owner must be set before Setup, which asks it for the colour and depth. The entry joins
    // the list only after Setup, so the depth counts just the entries before it.
    entry->owner = this;
    entry->Setup(notice);
    if (instantMode || (delayInstant && notice->flagA))
        entry->HideDetail();
    else
        entry->ShowDetailTimed();
    entries->Add(entry);
    Reposition();
    Resize();
}

void UpgradeNoticeFeed::RemoveNotice(UiNotice* notice)
{
    if (suppressed || notice == nullptr || entries->GetCount() == 0 || !HasEntryFor(notice->id))
        return;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        UpgradeNoticeEntry* entry = (*entries)[i];
        if (!entry->MatchesId(notice->id))
            continue;
        // Only the first match goes, so of several entries with the same id the oldest is removed.
        // The loop has to stop here because the later indexes have moved down.
        ListRemoveAt(entries, i);
        NuvraEngine::Object::Destroy(entry->get_gameObject());
        break;
    }
    Reposition();
    Resize();
    if (entries->GetCount() == 0)
        SetBackground(false);
}

bool UpgradeNoticeFeed::HasEntryFor(System::String* id)
{
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if ((*entries)[i]->MatchesId(id))
            return true;
    return false;
}

void UpgradeNoticeFeed::Clear()
{
    while (entries->GetCount() > 0)
    {
        UpgradeNoticeEntry* first = (*entries)[0];
        // An entry already destroyed elsewhere is still taken off the list, so the loop always
        // ends.
        if (Obj<UpgradeNoticeEntry>(first))
            NuvraEngine::Object::Destroy(first->get_gameObject());
        ListRemoveAt(entries, 0);
    }
    instantMode = true;
}

void UpgradeNoticeFeed::Resize()
{
    // One margin on each side: two entries give 60 * 2 + 35 * 2 = 190. An empty row would give 70
    // and is raised to the minimum of 112.
    if (Obj<Kite::ToolkitWidget>(background))
        background->set_Width(NuvraEngine::Mathf::Max(entryWidth * entries->GetCount() + margin * 2, minimumWidth));
}

int32_t UpgradeNoticeFeed::DepthBase()
{
    // Steps of three leave room for an entry's layers: the first icon lies at 303 with its frame
    // at 302, the second at 306 with its frame at 305.
    return 3 * entries->GetCount() + 303;
}

NuvraEngine::Color UpgradeNoticeFeed::KindColour(int32_t kind)
{
    switch (kind)
    {
    case 2: return kindTwoColour;
    case 3: return kindThreeColour;
    case 4: return kindFourColour;
    // Setup asks for 5 on behalf of any special notice, whatever its kind. KindPrefix has no such
    // case, so a special upgrade keeps the icon prefix of its kind.
    case 5: return kindFiveColour;
    default: return NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

const char* UpgradeNoticeFeed::KindPrefix(int32_t kind)
{
    switch (kind)
    {
    case 2: return kKindTwoPrefix;
    case 3: return kKindThreePrefix;
    case 4: return kKindFourPrefix;
    default: return kOtherPrefix;
    }
}

// An upgrade id that names no upgrade of its kind has no key: the entry
// then shows only its icon.
System::String* UpgradeNoticeFeed::NameKey(int32_t kind, System::String* id)
{
    if (IsUpgradeKind(kind))
    {
        UpgradeEffect* upgrade = FindUpgrade(kind, id);
        return upgrade != nullptr ? upgrade->GetNameKey(-1) : nullptr;
    }
    // The id "healthBoost" gives "notice_HealthBoost" from the table; an id "coin", which is not
    // in it, gives "notice_coinName".
    if (const TableId* entry = FindTableId(id))
        return NewString(entry->m_NameKey);
    return NewString((std::string(kOtherNamePrefix) + Utf8(id) + kOtherNameSuffix).c_str());
}

System::String* UpgradeNoticeFeed::DescriptionKey(int32_t kind, System::String* id)
{
    if (IsUpgradeKind(kind))
    {
        UpgradeEffect* upgrade = FindUpgrade(kind, id);
        return upgrade != nullptr ? upgrade->GetDescriptionKey(-1) : nullptr;
    }
    // Unlike names, these descriptions depend on the selected character: for character 1,
    // "healthBoost" gives "notice_character1_health" and "coin" gives
    // "notice_character1_coinDescription".
    const std::string character = std::to_string(CharacterIndex());
    if (const TableId* entry = FindTableId(id))
        return NewString((kDescriptionPrefix + character + entry->m_Ending).c_str());
    return NewString(
        (kDescriptionPrefix + character + kDescriptionSeparator + Utf8(id) + kDescriptionSuffix).c_str());
}

void UpgradeNoticeFeed::SetBehavioursEnabled(GameObject* root, bool enabled)
{
    if (!Obj<GameObject>(root))
        return;
    auto* widgets = root->GetComponentsInChildren<Kite::ToolkitWidget>(true);
    // A null array ends the loop before the first step.
    for (int32_t i = 0; widgets != nullptr && i < widgets->GetLength(); ++i)
        (*widgets)[i]->set_enabled(enabled);
}

// --- Entries ---------------------------------------------------------------------------------------

void UpgradeNoticeEntry::Setup(UiNotice* notice)
{
    kind = notice->kind;
    noticeText = notice->text;
    special = notice->flagB;
    id = notice->id;
    prefix = NewString(UpgradeNoticeFeed::KindPrefix(kind));
    // Without a live owner the entry is still usable, in white and at depth 0.
    colour = Obj<UpgradeNoticeFeed>(owner) ? owner->KindColour(special ? 5 : kind) : NuvraEngine::Color(1, 1, 1, 1);
    const int32_t depth = Obj<UpgradeNoticeFeed>(owner) ? owner->DepthBase() : 0;
    // The notice's own text names the sprite when there is one; otherwise the id does.
    const std::string iconName = Utf8(prefix) + (Utf8(noticeText).empty() ? Utf8(id) : Utf8(noticeText));
    if (Obj<Kite::KiteSprite>(icon))
    {
        icon->set_SpriteName(NewString(iconName.c_str()));
        icon->set_Color(colour);
        icon->set_Depth(depth);
        icon->Refresh();
    }
    // The large offset lifts the detail over the icons of the neighbouring entries: 2903 for the
    // first entry.
    if (Obj<Kite::ToolkitWidget>(detail))
        detail->set_Depth(depth + kDetailDepthOffset);
    if (Obj<Kite::KiteSprite>(frame))
    {
        frame->set_Color(colour);
        frame->set_Depth(depth - 1);
        frame->Refresh();
    }
    // The lines are the special heading if any, the name, then the description. The break before
    // the description is added even when a key is missing.
    std::string line = special ? Utf8(Localization::Get(NewString(kSpecialKey))) + "\n" : std::string();
    if (System::String* nameKey = UpgradeNoticeFeed::NameKey(kind, id))
        line += Utf8(Localization::Get(nameKey));
    line += "\n";
    if (System::String* descriptionKey = UpgradeNoticeFeed::DescriptionKey(kind, id))
        line += Utf8(Localization::Get(descriptionKey));
    if (Obj<UILabel>(text))
    {
        text->set_text(NewString(line.c_str()));
        text->MarkChanged();
    }
}

// The feed adds entries from routines on the UI manager, also while the
// HUD is hidden: the detail's timer runs there too, since an inactive entry
// cannot start a routine of its own.
void UpgradeNoticeEntry::ShowDetailTimed()
{
    if (Obj<Kite::ToolkitWidget>(detail))
        detail->get_gameObject()->SetActive(true);
    // The last case hides the detail at once, because with no routine to run the timer nothing
    // would close it.
    if (UiManager* ui = LiveUi())
        ui->StartCoroutine(DetailBody());
    else if (get_gameObject()->get_activeInHierarchy())
        StartCoroutine(DetailBody());
    else
        HideDetail();
}

Nuvra::Vorpex::ManagedEnumerator UpgradeNoticeEntry::DetailBody()
{
    for (float waited = 0.0f; waited < detailTime; waited += NuvraEngine::Time::get_unscaledDeltaTime())
        co_yield nullptr;
    // The entry may have been removed while the manager's routine was waiting. If the detail is
    // already closed, hiding it again changes nothing.
    if (Obj<UpgradeNoticeEntry>(this))
        HideDetail();
}

void UpgradeNoticeEntry::HideDetail()
{
    if (Obj<Kite::ToolkitWidget>(detail))
        detail->get_gameObject()->SetActive(false);
}

// Compares content, with null and empty ids counting as equal.
bool UpgradeNoticeEntry::MatchesId(System::String* other)
{
    return Utf8(id) == Utf8(other);
}

void UpgradeNoticeEntry::Update()
{
    if (!Obj<UILabel>(text))
        return;
    // Only the text's own object is switched here, not the detail, so this rule and the detail's
    // timer do not overwrite each other.
    const bool show = !PlayerCharacter::CanActInCurrentRoom();
    if (text->get_gameObject()->get_activeSelf() != show)
        text->get_gameObject()->SetActive(show);
}
} // namespace Game

// The list, the instant and hidden flags and the companion are run-time state and marked as not
// serialized; the timings, sizes and colours are public data. Clear has to stay registered for the
// reset event to find it.
VORPEX_BEGIN_CLASS(Game::UpgradeNoticeFeed, "Game", "UpgradeNoticeFeed", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(background, kFieldPublic)
    VORPEX_FIELD(suppressed, kFieldPublic)
    VORPEX_FIELD(addDelay, kFieldPublic)
    VORPEX_FIELD(delayedWait, kFieldPublic)
    VORPEX_FIELD(betweenWait, kFieldPublic)
    VORPEX_FIELD(kindThreeColour, kFieldPublic)
    VORPEX_FIELD(kindFourColour, kFieldPublic)
    VORPEX_FIELD(kindTwoColour, kFieldPublic)
    VORPEX_FIELD(kindFiveColour, kFieldPublic)
    VORPEX_FIELD(feedTween, kFieldPublic)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(entryName, kFieldPublic)
    VORPEX_FIELD(specialEntryName, kFieldPublic)
    VORPEX_FIELD(entryPrefab, kFieldPublic)
    VORPEX_FIELD(entryWidth, kFieldPublic)
    VORPEX_FIELD(margin, kFieldPublic)
    VORPEX_FIELD(delayInstant, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(minimumWidth, kFieldPublic)
    VORPEX_FIELD(instantMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companion, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companionComponent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Subscribe)
    VORPEX_METHOD(Unsubscribe)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(AddNotice)
    VORPEX_METHOD(RemoveNotice)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(Resize)
    VORPEX_METHOD(HasEntryFor)
    VORPEX_METHOD(DepthBase)
    VORPEX_METHOD(DrainRoutine)
    VORPEX_METHOD(RemovalRoutine)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeNoticeEntry, "Game", "UpgradeNoticeEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(frame, kFieldPublic)
    VORPEX_FIELD(detail, kFieldPublic)
    VORPEX_FIELD(detailTime, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(special, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(noticeText, kFieldPublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(prefix, kFieldPublic)
    VORPEX_FIELD(colour, kFieldPublic)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(ShowDetailTimed)
    VORPEX_METHOD(HideDetail)
    VORPEX_METHOD(Dismiss)
    VORPEX_METHOD(MatchesId)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
