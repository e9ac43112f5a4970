// The UI manager's small shared services: the two upgrade-notice queues
// with their reset event, the message box calls with their touch-mode
// rules, the pause request that waits for an idle UI, the one-time prompt
// panel, and the row layout of segmented gauges and of the heart bar's
// icons. All run on the main thread; the waits are coroutines on the
// manager.

#include "Game/UI/Manager/UiManager.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Hud/SegmentedGauge.h"
#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/UiNames.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/PointerTooltip.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/UI/Screens/RatePromptPanel.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Notices are added at the end and taken from the front, so they come out in the order they were
// raised. Null means nothing is waiting.
UiNotice* TakeOldest(UiManager::NoticeList* queue)
{
    if (queue == nullptr || queue->GetCount() == 0)
        return nullptr;
    UiNotice* oldest = (*queue)[0];
    ListRemoveAt(queue, 0);
    return oldest;
}

// Destroys the row's old objects; the caller gives the owner a new list.
void DestroyRow(UiManager::ObjectList* row)
{
    if (row == nullptr)
        return;
    for (int32_t index = 0; index < row->GetCount(); ++index)
        if (Alive((*row)[index]))
            NuvraEngine::Object::Destroy((*row)[index]);
}

// One copy of the prefab under the parent, at its own local origin and
// unit scale; null (reported) when the prefab is missing or not an object.
GameObject* AddRowItem(GameObject* prefab, NuvraEngine::Transform* parent, const char* what)
{
    if (!Alive(prefab))
    {
        NuvraEngine::Debug::LogError(NewString((std::string("UI manager: no ") + what + " prefab to lay out").c_str()));
        return nullptr;
    }
    GameObject* item = NuvraEngine::Object::Instantiate<GameObject>(prefab);
    if (!Alive(item))
        return nullptr;
    item->get_transform()->set_parent(parent);
    return item;
}

// Places the item at x along the row, with its widget anchored on its left
// edge and the whole-unit width the row gives each item.
void PlaceRowItem(GameObject* item, Kite::ToolkitWidget* widget, float x, float width, const char* prefix, int32_t index)
{
    // The pivot comes before the position, so the x written last is where the item ends up,
    // whatever the pivot change did to it.
    if (Alive(widget))
        widget->set_Pivot(Kite::Pivot::Left);
    NuvraEngine::Transform* transform = item->get_transform();
    transform->set_localPosition(NuvraEngine::Vector3(x, 0.0f, 0.0f));
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    // The fraction is cut off, so 32.67 becomes 32. The callers compute x from the uncut width,
    // which keeps the lost fractions from adding up along the row.
    if (Alive(widget))
        widget->set_Width(static_cast<int32_t>(width));
    item->set_name(NewString((std::string(prefix) + std::to_string(index)).c_str()));
}

// The width of each of count items sharing total with the gaps between them.
float ItemWidth(float total, float spacing, int32_t count)
{
    // The count must be at least 1; both callers return earlier otherwise. Three items in 100 with
    // gaps of 1 get (100 - 2) / 3 = 32.67 each, and a single item gets the whole width.
    return (total - static_cast<float>(count - 1) * spacing) / static_cast<float>(count);
}
} // namespace

UiNotice* UiNotice::New(int32_t kind, System::String* id, System::String* text, bool flagA, bool flagB)
{
    UiNotice* notice = Nuvra::Vorpex::New<UiNotice>();
    notice->kind = kind;
    notice->id = id;
    notice->text = text;
    notice->flagA = flagA;
    notice->flagB = flagB;
    return notice;
}

// --- Notices -------------------------------------------------------------------------

void UiManager::ShowTooltip(System::String* text, bool plain, bool freeWidth, NuvraEngine::Vector3 position,
                            float delay)
{
    // Creates the panel on first use, while HideTooltip only looks for an existing one, so hiding
    // never builds a tooltip.
    Kite::ToolkitPanel* panel = GetOrCreatePanel(NewString(UiNames::kTooltipPanel));
    PointerTooltip* tooltip =
        NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<PointerTooltip>() : nullptr;
    if (!NuvraEngine::Object::op_Implicit(tooltip))
        return;
    // Width, position and text are all set before the tooltip is asked to show, so it does not
    // appear with the previous content.
    tooltip->UseFreeWidth(freeWidth);
    tooltip->SetAnchorPosition(position.x, position.y, position.z);
    // Plain text is shown as given; otherwise the text is a key for the tooltip to look up.
    if (plain)
        tooltip->SetText(text);
    else
        tooltip->SetTextKey(text);
    // With the debug overlay visible the delay is dropped and the tooltip comes up at once.
    tooltip->ShowAfter(DebugOverlay::IsVisible() ? 0.0f : delay);
}

void UiManager::HideTooltip()
{
    Kite::ToolkitPanel* panel = FindPanel(NewString(UiNames::kTooltipPanel));
    if (!NuvraEngine::Object::op_Implicit(panel))
        return;
    if (PointerTooltip* tooltip = panel->get_gameObject()->GetComponent<PointerTooltip>();
        NuvraEngine::Object::op_Implicit(tooltip))
    {
        tooltip->ClearText();
        tooltip->Hide();
    }
}

void UiManager::ShowUpgradeNotice(int32_t kind, System::String* id, System::String* text, bool flagA, bool flagB)
{
    // One particular id is also logged with its second flag; it is queued like the others.
    if (UiNameIs(id, Names::kTracedNoticeId))
        NuvraEngine::Debug::Log(NewString((std::string(Names::kTracedNoticeLog) + (flagB ? "True" : "False")).c_str()));
    acquiredNotices->Add(UiNotice::New(kind, id, text, flagA, flagB));
}

// Kept in a queue of its own, so removals can be taken independently of acquisitions. Both flags
// are false for a removal.
void UiManager::ShowUpgradeRemovedNotice(int32_t kind, System::String* id, System::String* text)
{
    removedNotices->Add(UiNotice::New(kind, id, text, false, false));
}

bool UiManager::HasAcquiredNotice()
{
    return acquiredNotices->GetCount() > 0;
}

bool UiManager::HasRemovedNotice()
{
    return removedNotices->GetCount() > 0;
}

UiNotice* UiManager::TakeAcquiredNotice()
{
    return TakeOldest(acquiredNotices);
}

UiNotice* UiManager::TakeRemovedNotice()
{
    return TakeOldest(removedNotices);
}

// Drops the waiting acquisitions unseen; removal notices stay queued.
void UiManager::ClearAcquiredNotices()
{
    acquiredNotices->Clear();
}

void UiManager::add_noticesReset(UiNoticesResetEvent* handler)
{
    Nuvra::Vorpex::CombineHandler(noticesReset, handler);
}

void UiManager::remove_noticesReset(UiNoticesResetEvent* handler)
{
    Nuvra::Vorpex::RemoveHandler(noticesReset, handler);
}

// Only tells the subscribers; this call itself empties neither queue.
void UiManager::RaiseNoticesReset()
{
    Nuvra::Vorpex::RaiseHandler(noticesReset);
}

// --- The message box ----------------------------------------------------------------------

void UiManager::ShowMessage(System::String* text, bool raw, bool freeSize, float x, float y, float z, float duration)
{
    // Touch players dismiss the box themselves: it stays until hidden.
    if (TouchMode())
    {
        // A hide still pending from an earlier message would otherwise close this one, so it is
        // cancelled before the box is filled.
        if (messageHide != nullptr)
            StopCoroutine(messageHide);
        messageHide = nullptr;
        duration = 0.0f;
    }
    if (!Alive(messageBox))
    {
        NuvraEngine::Debug::LogError(NewString("UI manager: no message box to show the message in"), this);
        return;
    }
    // Size, position and text are set before Show, which then presents the finished box.
    messageBox->SetFreeSize(freeSize);
    messageBox->SetTargetPosition(x, y, z);
    if (raw)
        messageBox->SetText(text);
    else
        messageBox->SetLocalizedText(text);
    messageBox->Show(duration);
}

// Replaces a pending hide, so the latest delay counts: a call with 5 and then one with 2 hides
// after 2. Null means the request was dealt with in the call.
NuvraEngine::Coroutine* UiManager::HideMessageAfter(float delay)
{
    if (messageHide != nullptr)
        StopCoroutine(messageHide);
    messageHide = nullptr;
    // Without a wait the hide happens now and nothing is left pending.
    if (!(delay > 0.0f))
    {
        HideMessage();
        return nullptr;
    }
    messageHide = StartCoroutine(HideMessageRoutine(delay));
    return messageHide;
}

Nuvra::Vorpex::ManagedEnumerator UiManager::HideMessageRoutine(float delay)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(delay);
    // Cleared before hiding, because HideMessageNow stops whatever coroutine the handle names, and
    // that would be this one while it is still running.
    messageHide = nullptr;
    HideMessage();
}

// The polite hide: in touch mode without a controller the box stays up, also when a delayed hide
// runs out. HideMessageNow closes it in either mode.
void UiManager::HideMessage()
{
    if (TouchMode() && !ControllerMode())
        return;
    HideMessageNow();
}

void UiManager::HideMessageNow()
{
    if (Alive(messageBox))
    {
        messageBox->ClearText();
        messageBox->Hide();
    }
    // A delayed hide left running would later close a message shown after this one.
    if (messageHide != nullptr)
        StopCoroutine(messageHide);
    messageHide = nullptr;
}

// --- The pause request -----------------------------------------------------------------------

NuvraEngine::Coroutine* UiManager::RequestPauseWhenIdle(PauseController* pauseController)
{
    return StartCoroutine(PauseWhenIdleRoutine(pauseController));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::PauseWhenIdleRoutine(PauseController* pauseController)
{
    // One request at a time: a second one made during the wait ends here at once, and the first
    // still pauses the game.
    if (pauseRequestPending)
        co_return;
    pauseRequestPending = true;
    // Looks again each frame until the UI is idle. If it is idle already, the pause happens inside
    // the request itself.
    while (busy)
        co_yield nullptr;
    if (pauseController == nullptr)
    {
        // The request cannot be answered; later ones must not be dropped.
        pauseRequestPending = false;
        NuvraEngine::Debug::LogError(NewString("UI manager: a pause request without a pause controller"), this);
        co_return;
    }
    // A toggle after the player paused meanwhile would resume the game:
    // the request only ever pauses.
    if (!PauseController::get_IsPaused())
        pauseController->TogglePause();
    pauseRequestPending = false;
}

// --- The prompt panel --------------------------------------------------------------------------

bool UiManager::TryShowPromptPanel(RatePromptClosed* callback)
{
    if (!TouchMode())
        return false;
    // The prompt keeps its flag in the store's data, so that is where it is
    // read: the player preferences never hold it.
    if (SaveStore::GetBool(NewString(Names::kPromptAnsweredKey), false, false))
        return false;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const int32_t character = Alive(registry) ? registry->get_SelectedCharacter() : 0;
    // A character of 0 stands for no selection, and a missing registry is treated the same way.
    if (character == 0)
        return false;
    // Progress content that keeps no such statistic never asks.
    System::String* statistic = NewString(Names::kPromptStatistic);
    // The existence test comes first, so the value is read only for a statistic that is there. A
    // value of 0 or 2 does not ask; only 1 does.
    if (!ProgressTracker::HasStat(statistic) || ProgressTracker::GetStatValue(statistic, 0, character) != 1)
        return false;
    Kite::ToolkitPanel* panel = GetOrCreatePanel(NewString(Names::kPromptPanelName));
    if (!Alive(panel))
        return false;
    panel->set_Depth(kPromptPanelDepth);
    RatePromptPanel* prompt = panel->get_gameObject()->GetComponentInChildren<RatePromptPanel>(true);
    // The callback is attached only when the prompt component is found; the result is true either
    // way, as the panel itself is up.
    if (Alive(prompt))
        prompt->AddClosedListener(callback);
    else
        NuvraEngine::Debug::LogError(NewString("UI manager: the prompt panel has no rate prompt"), panel);
    return true;
}

// --- Segment rows -----------------------------------------------------------------------------

void UiManager::BuildSegmentRow(SegmentedGauge* gauge)
{
    if (!Alive(gauge))
        return;
    // The old row goes before the count is checked, so a gauge that drops to no segments ends up
    // empty instead of keeping its old ones.
    if (gauge->get_Items() != nullptr && gauge->get_Items()->GetCount() > 0)
    {
        DestroyRow(gauge->get_Items());
        gauge->set_Items(Nuvra::Vorpex::New<ObjectList>());
    }
    const int32_t count = gauge->get_SegmentCount();
    if (count <= 0)
        return;
    const float width = ItemWidth(gauge->totalWidth, gauge->spacing, count);
    for (int32_t index = 0; index < count; ++index)
    {
        GameObject* item = AddRowItem(gauge->itemPrefab, gauge->get_transform(), "segment item");
        // The same prefab would fail for the remaining items too, so the row stops here after one
        // error instead of one per item.
        if (item == nullptr)
            return;
        auto* widget = item->GetComponentInChildren<Kite::ToolkitWidget>(true);
        // Each step is one width plus one gap: with a width of 32.67 and gaps of 1, items start at
        // 0, 33.67 and 67.33, and the last ends at 100.
        PlaceRowItem(item, widget, static_cast<float>(index) * (width + gauge->spacing), width,
                     Names::kSegmentItemPrefix, index);
        // Done after placing, so what the segment captures is the item as it stands in the row.
        if (auto* segment = item->GetComponent<SegmentItem>(); Alive(segment))
            segment->CaptureBase();
        gauge->get_Items()->Add(item);
    }
}

void UiManager::BuildHeartIcons(HeartBar* bar)
{
    if (!Alive(bar))
        return;
    // Unlike the segment row, the bar gets a fresh list on each call, also when it had none
    // before.
    DestroyRow(bar->get_Icons());
    bar->set_Icons(Nuvra::Vorpex::New<ObjectList>());
    // No hearts: no icons, rather than a width divided by zero.
    const int32_t count = bar->get_Maximum();
    if (count <= 0)
        return;
    const float width = ItemWidth(bar->totalWidth, bar->iconSpacing, count);
    for (int32_t index = 0; index < count; ++index)
    {
        GameObject* icon = AddRowItem(bar->iconPrefab, bar->get_transform(), "heart icon");
        if (icon == nullptr)
            return;
        auto* sprite = icon->GetComponentInChildren<Kite::KiteSprite>(true);
        // Four hearts in 200 with gaps of 5 are 46.25 wide and start at 0, 51.25, 102.5 and
        // 153.75.
        const float x = index == 0 ? 0.0f : static_cast<float>(index) * (width + bar->iconSpacing);
        PlaceRowItem(icon, sprite, x, width, Names::kHeartIconPrefix, index);
        bar->get_Icons()->Add(icon);
    }
}
// Records the hint and logs it; the two unnamed flags are ignored. A negative duration keeps the
// hint until it is hidden, while 0 hides it again within this call.
void UiManager::ShowWorldHint(System::String* textKey, bool, bool, NuvraEngine::Vector3 screenPoint, float duration)
{
    worldHintShown = true;
    worldHintText = textKey;
    worldHintPoint = screenPoint;
    // Numbers this showing, and must do so before HideWorldHintAfter reads the count for its
    // timer.
    ++worldHintShows;
    NuvraEngine::Debug::Log(NewString(("UI: world hint " + UiText(textKey)).c_str()));
    if (duration >= 0.0f)
        HideWorldHintAfter(duration);
}

void UiManager::HideWorldHint()
{
    // Hiding twice is harmless and logs once; the text and the point keep their last values.
    if (worldHintShown)
        NuvraEngine::Debug::Log(NewString("UI: world hint hidden"));
    worldHintShown = false;
}

NuvraEngine::Coroutine* UiManager::HideWorldHintAfter(float delay)
{
    // The current count goes along with the delay, so the timer belongs to the showing it was
    // started for and no handle has to be kept.
    return StartCoroutine(HideWorldHintRoutine(delay, worldHintShows));
}

Nuvra::Vorpex::ManagedEnumerator UiManager::HideWorldHintRoutine(float delay, int32_t shownCount)
{
    if (delay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    // A newer hint outlives an older timer: if showing 1 asks for 5 seconds and showing 2 comes
    // after 3, the first timer finds 1 against 2 and leaves the hint up.
    if (shownCount == worldHintShows)
        HideWorldHint();
}
} // namespace Game

// Lists the notice's fields by member name for the Vorpex runtime, so a field renamed in UiNotice
// has to be renamed here too.
VORPEX_BEGIN_CLASS(Game::UiNotice, "Game", "UiNotice", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(flagA, kFieldPublic)
    VORPEX_FIELD(flagB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UiNoticesResetEvent, "Game", "UiNoticesResetEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
