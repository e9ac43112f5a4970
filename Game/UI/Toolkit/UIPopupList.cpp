/*
 * Opens a drop-down of text rows under a control, lets pointer or keys move a highlight, and
 * stores and announces the row that is picked. Rows report back by index; a pick runs from the row
 * through the value and the change callbacks to the closing of the drop-down. Open builds the
 * whole object tree anew and Close lets go of it, so between openings just the value, the items
 * and some counters remain. A static flag shared by all lists tells other code that a drop-down is
 * open or has just closed, and the per-frame update decides when that flag falls.
 */
#include "Game/UI/Toolkit/UIPopupList.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
// NotifyChange sets this while its callbacks run and then puts the former value back, so a
// callback can ask which list is announcing.
UIPopupList* UIPopupList::current = nullptr;
// Shared by all lists. Open raises it; Close leaves it raised, and ClearListOpenLater lowers it at
// the end of a later frame.
bool UIPopupList::listOpen = false;

namespace
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// The drop-down's parts above the list's own widget.
constexpr int32_t kBackgroundDepthOffset = 10;
// Background, highlight and text must keep this rising order. A list whose widget has depth 5 gets
// 15, 16 and 17.
constexpr int32_t kHighlightDepthOffset = 11;
constexpr int32_t kItemDepthOffset = 12;
// Width of the drop-down when the list's object has no live widget to copy it from.
constexpr int32_t kFallbackWidth = 200;
constexpr const char* kDropDownName = "Drop-down List";
constexpr const char* kFallbackSprite = "White";

// The null test comes first, so the engine's own validity check never sees a null pointer.
bool IsLive(NuvraEngine::Object* object)
{
    return object != nullptr && NuvraEngine::Object::op_Implicit(object);
}

bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// Returns the first match, so with duplicate texts the later entries are never found by value. A
// null list, a null text or no match gives -1, which callers use as "no item".
int32_t IndexOfText(UIPopupList::TextList* items, System::String* text)
{
    if (items == nullptr || text == nullptr)
        return -1;
    for (int32_t i = 0; i < items->GetCount(); ++i)
        if (TextEquals((*items)[i], text))
            return i;
    return -1;
}

// The legacy label's replacement in the change list: the label shows the
// selection of the list that is announcing.
void ShowSelectionOnLabel(System::Object* context)
{
    // The context must be the UILabel that Start registered, as the cast is unchecked. The text is
    // the raw value, without localization.
    auto* label = static_cast<UILabel*>(context);
    if (IsLive(label) && UIPopupList::current != nullptr)
        label->SetText(UIPopupList::current->get_value());
}

// Folds a component that is no longer live into null, so callers need a single null test.
Kite::ToolkitKeyNavigation* Navigation(UIPopupList* list)
{
    Kite::ToolkitKeyNavigation* navigation = list->GetComponent<Kite::ToolkitKeyNavigation>();
    return IsLive(navigation) ? navigation : nullptr;
}
} // namespace

void PopupLegacyCallback::Invoke(System::String* value)
{
    // DynamicInvoke takes an array with one slot per parameter; the callback has one.
    void* arguments[] = {value};
    DynamicInvoke(arguments);
}

void UIPopupListItem::OnHover(bool isOver)
{
    // Leaving a row is ignored, so the highlight stays on the last row entered. The list is tested
    // because the row hangs under the panel's object when there is one, and need not share the
    // list's lifetime.
    if (isOver && IsLive(list))
        list->Highlight(index);
}

void UIPopupListItem::OnClick()
{
    if (IsLive(list))
        list->Choose(index);
}

void UIPopupDropDown::OnClosed()
{
    // Destroys the whole root object with its rows, not just this component.
    NuvraEngine::Object::Destroy(get_gameObject());
}

// The lists made here let later code use items, itemData and itemLabels without null tests, even
// before the first opening. A highlightIndex of -1 means that no row is highlighted.
void UIPopupList::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    items = Nuvra::Vorpex::New<TextList>();
    itemData = Nuvra::Vorpex::New<DataList>();
    onChange = Kite::EventDelegate::NewList();
    functionName = Nuvra::Vorpex::NewString(kDefaultFunctionName);
    fontSize = kDefaultFontSize;
    padding = Vector2(4.0f, 4.0f);
    textColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    backgroundColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    highlightColor = Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
    isAnimated = true;
    highlightIndex = -1;
    itemLabels = Nuvra::Vorpex::New<Kite::KiteList<UILabel*>>();
}

// --- Value and items ------------------------------------------------------------------------

System::Object* UIPopupList::get_Data()
{
    const int32_t index = IndexOfText(items, mSelectedItem);
    // The data list is paired with items by index and may be shorter, since items is serialized
    // and itemData is not. An item beyond its end has no data.
    if (index < 0 || itemData == nullptr || index >= itemData->GetCount())
        return nullptr;
    return (*itemData)[index];
}

bool UIPopupList::get_IsOpen()
{
    // Close nulls dropDown before the closing tween runs, so a list that is still folding up
    // already counts as closed.
    return IsLive(dropDown);
}

// The selection is kept and an open drop-down is not rebuilt. Until equal text is added again,
// get_Data finds no match and returns null.
void UIPopupList::Clear()
{
    items->Clear();
    itemData->Clear();
}

void UIPopupList::AddItem(System::String* text, System::Object* data)
{
    // Both lists grow together, even for null data, so that the new entries keep their pairing by
    // index.
    items->Add(text);
    itemData->Add(data);
}

// --- Fonts ----------------------------------------------------------------------------------

NuvraEngine::Object* UIPopupList::get_FontObject()
{
    // A TrueType font wins over a bitmap font; the old font field is the last resort, for a list
    // whose OnEnable has not moved it yet.
    if (IsLive(trueTypeFont))
        return trueTypeFont;
    if (IsLive(bitmapFont))
        return bitmapFont;
    return IsLive(font) ? font : nullptr;
}

// Setting one kind of font clears the other, so that at most one is in use. Null or any other type
// leaves both as they are and clears just the old font field.
void UIPopupList::set_FontObject(NuvraEngine::Object* value)
{
    if (auto* dynamic = dynamic_cast<NuvraEngine::Font*>(value))
    {
        trueTypeFont = dynamic;
        bitmapFont = nullptr;
    }
    else if (auto* bitmap = dynamic_cast<Kite::UIFont*>(value))
    {
        bitmapFont = bitmap;
        trueTypeFont = nullptr;
    }
    font = nullptr;
}

bool UIPopupList::get_IsValid()
{
    // The old font field does not count: Open needs OnEnable to have moved it to one of these two
    // first.
    return IsLive(bitmapFont) || IsLive(trueTypeFont);
}

int32_t UIPopupList::get_ActiveFontSize()
{
    if (IsLive(trueTypeFont) || !IsLive(bitmapFont))
        return fontSize;
    return bitmapFont->get_defaultSize();
}

// Ratio of the wanted size to the bitmap font's own size, so that ActiveFontSize times this scale
// gives the wanted height. With fontSize 16 and a default size of 32 the scale is 0.5, and 32 *
// 0.5 is 16 again. A default size of 0 gives 1 instead of a division by zero.
float UIPopupList::get_ActiveFontScale()
{
    if (IsLive(trueTypeFont) || !IsLive(bitmapFont))
        return 1.0f;
    const int32_t size = bitmapFont->get_defaultSize();
    return size != 0 ? static_cast<float>(fontSize) / static_cast<float>(size) : 1.0f;
}

// --- Navigation and change ------------------------------------------------------------------

bool UIPopupList::IsNavigationSuspended()
{
    Kite::ToolkitKeyNavigation* navigation = Navigation(this);
    return navigation == nullptr || !navigation->get_enabled();
}

void UIPopupList::SuspendNavigation(bool suspend)
{
    if (Kite::ToolkitKeyNavigation* navigation = Navigation(this))
        navigation->set_enabled(!suspend);
}

void UIPopupList::NotifyChange()
{
    // A callback that calls back into its own list stops here instead of recursing.
    if (current == this)
        return;
    // Kept so that a list announcing from inside another list's callback hands current back to the
    // outer one.
    UIPopupList* previous = current;
    current = this;
    if (legacyEvent != nullptr)
        legacyEvent->Invoke(mSelectedItem);
    // The message to eventReceiver is a fallback, sent just when onChange holds nothing valid;
    // legacyEvent runs in either case.
    if (Kite::EventDelegate::IsValidList(onChange))
        Kite::EventDelegate::ExecuteList(onChange);
    else if (IsLive(eventReceiver) && !IsEmpty(functionName))
        eventReceiver->SendMessage(functionName, mSelectedItem, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    current = previous;
}

// --- Messages -------------------------------------------------------------------------------

void UIPopupList::OnEnable()
{
    if (Kite::EventDelegate::IsValidList(onChange))
    {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
    if (IsLive(font))
    {
        if (font->get_IsDynamic())
        {
            trueTypeFont = font->get_DynamicFont();
            fontStyle = static_cast<int32_t>(font->get_DynamicFontStyle());
            useDynamicFont = true;
        }
        else if (!IsLive(bitmapFont))
        {
            bitmapFont = font;
            useDynamicFont = false;
        }
        font = nullptr;
    }
    // Zero means there is nothing to convert. Otherwise the result replaces fontSize: a default
    // size of 25 with a scale of 0.5 gives 12.5 and so 12, while 27 gives 13.5 and so 14.
    if (textScale != 0.0f)
    {
        // Halves to even, the default rounding mode.
        fontSize = IsLive(bitmapFont)
                       ? static_cast<int32_t>(std::nearbyint(static_cast<float>(bitmapFont->get_defaultSize()) * textScale))
                       : kDefaultFontSize;
        textScale = 0.0f;
    }
    // A bitmap font that merely wraps a dynamic font is replaced by the font inside it, so the
    // rest of the code treats the list as a TrueType one.
    if (!IsLive(trueTypeFont) && IsLive(bitmapFont) && bitmapFont->get_IsDynamic())
    {
        trueTypeFont = bitmapFont->get_DynamicFont();
        bitmapFont = nullptr;
    }
}

void UIPopupList::Start()
{
    if (IsLive(textLabel))
    {
        // The label becomes an ordinary change callback. Clearing textLabel afterwards keeps it
        // from being registered again.
        Kite::EventDelegate::Add(onChange, &ShowSelectionOnLabel, textLabel);
        textLabel = nullptr;
    }
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    // An empty selection takes the first item without announcing it. A selection that is already
    // set is shown, localized, on the label among the list's children.
    if (IsEmpty(mSelectedItem))
    {
        if (items->GetCount() > 0)
            mSelectedItem = (*items)[0];
    }
    else if (UILabel* label = GetComponentInChildren<UILabel>())
        label->SetText(Localization::Get(mSelectedItem));
}

bool UIPopupList::CancelWentDown()
{
    if (NuvraEngine::Input::GetKeyDownInt(kEscapeKey))
        return true;
    // The player is fetched only once the input kit reports ready; until then just the Escape key
    // counts.
    Joyline::KitPlayer* player = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return player != nullptr && player->GetButtonDown(InputController::GetActionName(kCancelAction));
}

bool UIPopupList::CancelWentUp()
{
    if (NuvraEngine::Input::GetKeyUpInt(kEscapeKey))
        return true;
    Joyline::KitPlayer* player = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return player != nullptr && player->GetButtonUp(InputController::GetActionName(kCancelAction));
}

// Handles the keys of an open drop-down first, then works out whether listOpen may fall. The press
// that closes the list is recorded in cancelHeld in the same call, so the flag survives at least
// until cancel is released.
void UIPopupList::Update()
{
    const bool cancelDown = CancelWentDown();
    const bool cancelUp = CancelWentUp();
    if (get_IsOpen())
    {
        if (cancelDown)
        {
            // Escape takes the list back to where it was and closes it.
            mSelectedItem = valueBeforeOpen;
            Close();
        }
        else
            OnOpenKeys();
    }
    // Down is handled before up, so a press and release within one frame leaves cancelHeld false.
    if (cancelDown)
        cancelHeld = true;
    if (cancelUp)
        cancelHeld = false;
    // A list without a navigation component counts as suspended only while
    // its drop-down is open, so it still clears the flag it set once closed.
    const bool suspended = Navigation(this) != nullptr ? IsNavigationSuspended() : get_IsOpen();
    // Counts frames since the list was last open or cancel was last held, up to 10. After a pick
    // by mouse the next update counts 1 and starts the clearing; after Escape the count stays 0
    // until the key is up.
    if (suspended || cancelHeld)
        framesSinceClose = 0;
    else
        framesSinceClose = std::min(framesSinceClose + 1, kFramesSinceCloseLimit);
    // At 10 the list is idle and stops acting. Without this limit, a closed list would keep
    // lowering the shared flag while another list has its drop-down open.
    if (suspended || framesSinceClose > kFramesSinceCloseLimit - 1)
        return;
    if (listOpen && !cancelHeld)
        StartCoroutine(ClearListOpenLater());
}

Nuvra::Vorpex::ManagedEnumerator UIPopupList::ClearListOpenLater()
{
    // Waiting for the end of the frame lets every other update in this frame still see listOpen
    // set, whatever order the updates run in.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    listOpen = false;
}

// No highlight is treated as row 0 for movement, and the ends do not wrap. With 5 rows, Down from
// -1 goes to 1 and Down from 4 stays at 4; Up from -1 goes to 0. Return needs a real highlight.
void UIPopupList::OnOpenKeys()
{
    const int32_t count = itemLabels->get_Count();
    if (count == 0)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kDownKey))
        Highlight(std::min(std::max(highlightIndex, 0) + 1, count - 1));
    else if (NuvraEngine::Input::GetKeyDownInt(kUpKey))
        Highlight(std::max(highlightIndex, 0) > 0 ? std::max(highlightIndex, 0) - 1 : 0);
    else if (NuvraEngine::Input::GetKeyDownInt(kReturnKey) && highlightIndex >= 0)
        Choose(highlightIndex);
}

void UIPopupList::OnClick()
{
    if (get_IsOpen())
        Close();
    else
        Open();
}

void UIPopupList::OnSelect(bool isSelected)
{
    if (isSelected || !get_IsOpen())
        return;
    // The press on one of the drop-down's own items moves the selection to
    // it; anything else closes the list.
    GameObject* next = IsLive(UICamera::mNextSelection) ? UICamera::mNextSelection : nullptr;
    // Closing here would switch off the row's collider before its click could arrive, and the pick
    // would be lost.
    if (next != nullptr && Kite::KiteTools::IsChild(dropDown->get_transform(), next->get_transform()))
        return;
    Close();
}

void UIPopupList::OnDisable()
{
    if (get_IsOpen())
        Close();
}

// --- Drop-down ------------------------------------------------------------------------------

bool UIPopupList::Open()
{
    if (!get_isActiveAndEnabled() || !get_IsValid() || items->GetCount() == 0)
    {
        listOpen = false;
        return false;
    }
    if (get_IsOpen())
        return true;
    // Saved before anything can change the value, for Update to restore on cancel.
    valueBeforeOpen = mSelectedItem;
    // Keeps the control's own key navigation from reacting to the arrow keys that now move the
    // highlight; Close turns it on again.
    SuspendNavigation(true);
    listOpen = true;

    Kite::ToolkitWidget* own = GetComponent<Kite::ToolkitWidget>();
    own = IsLive(own) ? own : nullptr;
    const int32_t width = own != nullptr ? own->get_Width() : kFallbackWidth;
    const int32_t baseDepth = own != nullptr ? own->get_Depth() : 0;
    Kite::ToolkitPanel* panel = Kite::ToolkitPanel::Find(get_transform());
    // The drop-down is attached to the panel's object rather than to the list, or to the list
    // itself when no panel is found.
    GameObject* parent = IsLive(panel) ? panel->get_gameObject() : get_gameObject();
    dropDown = Kite::KiteTools::AddChild(parent);
    dropDown->set_name(Nuvra::Vorpex::NewString(kDropDownName));
    NuvraEngine::Transform* root = dropDown->get_transform();
    // The list's position is converted to the parent's local space and lowered by half the
    // widget's height, which places the root at the bottom edge of a centred widget. A height of
    // 40 lowers it by 20.
    Vector3 below = parent->get_transform()->InverseTransformPoint(get_transform()->get_position());
    below.y -= own != nullptr ? static_cast<float>(own->get_Height()) * 0.5f : 0.0f;
    root->set_localPosition(below);

    Kite::KiteSprite* ownSprite = GetComponent<Kite::KiteSprite>();
    Kite::KiteAtlas* useAtlas = IsLive(atlas) ? atlas : (IsLive(ownSprite) ? ownSprite->get_Atlas() : nullptr);
    System::String* fallbackSprite = Nuvra::Vorpex::NewString(kFallbackSprite);
    const float textHeight = static_cast<float>(get_ActiveFontSize()) * get_ActiveFontScale();
    // Text height plus padding above and below, rounded to whole units: 16 with a padding of 4
    // gives 24.
    const float rowHeight = std::round(textHeight + padding.y * 2.0f);
    const int32_t count = items->GetCount();

    auto* background = dropDown->AddComponent<Kite::KiteSprite>();
    background->set_Atlas(useAtlas);
    background->set_SpriteName(IsEmpty(backgroundSprite) ? fallbackSprite : backgroundSprite);
    // Pinned at its top, the background grows downward from the root. Three rows of 24 with a
    // padding of 4 make it 24 * 3 + 8 = 80 high.
    background->set_Pivot(Kite::Pivot::Top);
    background->SetDimensions(width, static_cast<int32_t>(rowHeight * static_cast<float>(count) + padding.y * 2.0f));
    background->set_Depth(baseDepth + kBackgroundDepthOffset);
    background->set_Color(backgroundColor);

    GameObject* highlightObject = Kite::KiteTools::AddChild(dropDown);
    highlightObject->set_name(Nuvra::Vorpex::NewString("Highlight"));
    highlight = highlightObject->AddComponent<Kite::KiteSprite>();
    highlight->set_Atlas(useAtlas);
    highlight->set_SpriteName(IsEmpty(highlightSprite) ? fallbackSprite : highlightSprite);
    // The lower bound of 2 keeps the width positive when the padding is wider than the list. The
    // labels below do the same.
    highlight->SetDimensions(std::max(width - static_cast<int32_t>(padding.x), 2), static_cast<int32_t>(rowHeight));
    highlight->set_Depth(baseDepth + kHighlightDepthOffset);
    highlight->set_Color(highlightColor);

    itemLabels = Nuvra::Vorpex::New<Kite::KiteList<UILabel*>>();
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* row = Kite::KiteTools::AddChild(dropDown);
        row->set_name((*items)[i]);
        // Places the middle of the row. With rows of 24 and a padding of 4 the middles lie at -16,
        // -40 and -64, and the third row ends at -76, which leaves 4 to the background's edge at
        // -80.
        row->get_transform()->set_localPosition(
            Vector3(0.0f, -padding.y - rowHeight * (static_cast<float>(i) + 0.5f), 0.0f));
        auto* label = row->AddComponent<UILabel>();
        if (IsLive(trueTypeFont))
            label->SetDynamicFont(trueTypeFont);
        else
            label->set_bitmapFont(bitmapFont);
        label->SetFontSize(get_ActiveFontSize());
        label->SetFontStyle(static_cast<NuvraEngine::FontStyle>(fontStyle));
        label->SetDimensions(std::max(width - static_cast<int32_t>(padding.x * 2.0f), 2), static_cast<int32_t>(rowHeight));
        label->set_Depth(baseDepth + kItemDepthOffset);
        label->set_Color(textColor);
        // Localization affects just what is shown; Choose stores the raw item text.
        label->SetText(isLocalized ? Localization::Get((*items)[i]) : (*items)[i]);
        auto* collider = row->AddComponent<NuvraEngine::BoxCollider>();
        // As wide as the list and as high as a row, so neighbouring rows meet without a gap.
        collider->set_size(Vector3(static_cast<float>(width), rowHeight, 1.0f));
        auto* item = row->AddComponent<UIPopupListItem>();
        item->list = this;
        // Row, label and item share one index, which Highlight and Choose depend on.
        item->index = i;
        itemLabels->Add(label);
    }
    highlightIndex = -1;
    // Has to follow the loop, because Highlight checks its index against the filled itemLabels. A
    // value that is not among the items gives -1, which Highlight ignores.
    Highlight(IndexOfText(items, mSelectedItem));

    if (isAnimated)
    {
        // Scales the height from 0 to 1 about the root, which lies at the background's top, so the
        // list unfolds downward. Close plays the same tween backwards.
        auto* tween = dropDown->AddComponent<Kite::KiteTweenScale>();
        tween->from = Vector3(1.0f, 0.0f, 1.0f);
        tween->to = Vector3(1.0f, 1.0f, 1.0f);
        tween->duration = kTweenSeconds;
        tween->ignoreTimeScale = true;
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (LanguageListFonts* fonts = GetComponent<LanguageListFonts>(); IsLive(fonts))
        fonts->ApplyFonts(itemLabels);
    return true;
}

// Forgets the drop-down first and disposes of it afterwards, so the list can be opened again while
// the old root is still folding up. It may be called on a closed list, where it resets the state
// and turns navigation on. It does not lower listOpen; Update sees to that.
void UIPopupList::Close()
{
    GameObject* closing = IsLive(dropDown) ? dropDown : nullptr;
    dropDown = nullptr;
    highlight = nullptr;
    highlightIndex = -1;
    // A new list rather than a cleared one, so a caller holding the result of get_ItemLabels keeps
    // its rows.
    itemLabels = Nuvra::Vorpex::New<Kite::KiteList<UILabel*>>();
    SuspendNavigation(false);
    if (closing == nullptr)
        return;
    // No further picks from a list on its way out.
    closing->set_name(Nuvra::Vorpex::NewString("Closing Drop-down List"));
    NuvraEngine::Transform* root = closing->get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (auto* collider = root->GetChild(i)->GetComponent<NuvraEngine::BoxCollider>(); IsLive(collider))
            collider->set_enabled(false);
    auto* tween = closing->GetComponent<Kite::KiteTweenScale>();
    // Without a tween to reverse, or with the list inactive, the root is destroyed at once.
    if (!isAnimated || !IsLive(tween) || !get_isActiveAndEnabled())
    {
        NuvraEngine::Object::Destroy(closing);
        return;
    }
    auto* ender = closing->AddComponent<UIPopupDropDown>();
    // Attached just now rather than in Open, since the end of the opening tween would otherwise
    // destroy the list. The method is bound by name, so a rename of OnClosed must be made here as
    // well.
    tween->SetOnFinished(Kite::EventDelegate::New(ender, Nuvra::Vorpex::NewString("OnClosed")));
    tween->PlayReverse();
}

void UIPopupList::Highlight(int32_t index)
{
    // Calls for a closed list or an index out of range, such as -1 for "not found", change
    // nothing.
    if (!get_IsOpen() || index < 0 || index >= itemLabels->get_Count())
        return;
    highlightIndex = index;
    UILabel* label = (*itemLabels)[index];
    if (IsLive(highlight) && IsLive(label))
        highlight->get_transform()->set_localPosition(label->get_transform()->get_localPosition());
}

// Picking the current value again is announced too, as nothing compares old and new. The value is
// stored before the callbacks so that they read the new one, and the drop-down is still open while
// they run.
void UIPopupList::Choose(int32_t index)
{
    if (index < 0 || index >= items->GetCount())
        return;
    mSelectedItem = (*items)[index];
    NotifyChange();
    Close();
}
} // namespace Game

// These tables register the classes with the scripting runtime. Fields marked kFieldNotSerialized
// hold state that is made at run time, among them itemData, so item data has to be supplied by
// code in each session. OnClosed must keep the name that Close passes as a string.
VORPEX_BEGIN_CLASS(Game::PopupLegacyCallback, "Game", "PopupLegacyCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UIPopupListItem, "Game", "UIPopupListItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(list, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(index, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UIPopupDropDown, "Game", "UIPopupDropDown", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnClosed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UIPopupList, "Game", "UIPopupList", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(items, kFieldPublic)
    VORPEX_FIELD(mSelectedItem, kFieldPublic)
    VORPEX_FIELD(onChange, kFieldPublic)
    VORPEX_FIELD(eventReceiver, kFieldPublic)
    VORPEX_FIELD(functionName, kFieldPublic)
    VORPEX_FIELD(textLabel, kFieldPublic)
    VORPEX_FIELD(bitmapFont, kFieldPublic)
    VORPEX_FIELD(trueTypeFont, kFieldPublic)
    VORPEX_FIELD(font, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(fontStyle, kFieldPublic)
    VORPEX_FIELD(textScale, kFieldPublic)
    VORPEX_FIELD(padding, kFieldPublic)
    VORPEX_FIELD(textColor, kFieldPublic)
    VORPEX_FIELD(backgroundColor, kFieldPublic)
    VORPEX_FIELD(highlightColor, kFieldPublic)
    VORPEX_FIELD(isAnimated, kFieldPublic)
    VORPEX_FIELD(isLocalized, kFieldPublic)
    VORPEX_FIELD(atlas, kFieldPublic)
    VORPEX_FIELD(backgroundSprite, kFieldPublic)
    VORPEX_FIELD(highlightSprite, kFieldPublic)
    VORPEX_FIELD(itemData, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(legacyEvent, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(useDynamicFont, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(valueBeforeOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropDown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(highlight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(itemLabels, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(highlightIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cancelHeld, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(framesSinceClose, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(listOpen, kFieldPublic | kFieldStatic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnSelect)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(NotifyChange)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD_EX("get_value", &Self::get_value, kMethodPublic)
    VORPEX_METHOD_EX("set_value", &Self::set_value, kMethodPublic)
VORPEX_END_CLASS()
