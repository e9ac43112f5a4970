#pragma once
// UIPopupList: the drop-down list of the settings panels: a control that
// opens a list of text items under itself and reports the chosen one. Code
// fills it and reads it; only the player's pick announces a change.
//
//   list->AddItem(NewString("en"), data);
//   list->set_value(NewString("en"));           // stored, no callbacks
//   EventDelegate::Add(list->onChange, panel, NewString("OnLanguagePicked"));
//   if (UIPopupList::listOpen) return;          // a panel's back key waits for the drop-down
//
// The list tracks Escape and the input kit's cancel action itself: the
// class-wide listOpen stays set from the opening of a drop-down until the
// end of the first frame after it closed with cancel released, so the
// press that closes a drop-down never also closes the panel beneath it.
// The drop-down's tweens run on unscaled time and move while the game is
// paused.

#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstdint>

namespace Kite
{
class KiteAtlas;
class KiteSprite;
class UIFont;
} // namespace Kite

namespace Game
{
class UILabel;
class UIPopupList;

// The obsolete single change callback: called with the selected text.
class PopupLegacyCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(PopupLegacyCallback, System::MulticastDelegate)
public:
    void Invoke(System::String* value);
};

// One row of an open drop-down: tells its list about the pointer over it
// and the click on it.
class UIPopupListItem : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UIPopupListItem, NuvraEngine::ScriptBehaviour)
public:
    void OnHover(bool isOver);
    void OnClick();

    UIPopupList* list;
    int32_t index;
};

// The root of a drop-down on its way out: destroys itself when its closing
// tween ends.
class UIPopupDropDown : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UIPopupDropDown, NuvraEngine::ScriptBehaviour)
public:
    void OnClosed();
};

class UIPopupList : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UIPopupList, NuvraEngine::ScriptBehaviour)
public:
    using TextList = System::Collections::Generic::List<System::String*>;
    using DataList = System::Collections::Generic::List<System::Object*>;

    static constexpr int32_t kDefaultFontSize = 16;
    static constexpr int32_t kEscapeKey = 27;
    static constexpr int32_t kUpKey = 273;
    static constexpr int32_t kDownKey = 274;
    static constexpr int32_t kReturnKey = 13;
    // The input kit's cancel action (the input controller's action table).
    static constexpr int32_t kCancelAction = 16;
    static constexpr int32_t kFramesSinceCloseLimit = 10;
    static constexpr float kTweenSeconds = 0.15f;
    // The message of the obsolete change announcement by message.
    static constexpr const char* kDefaultFunctionName = "OnSelectionChange";

    void ManagedConstructor() override;

    // --- Value and items ----------------------------------------------------------
    System::String* get_value() const { return mSelectedItem; }
    // Only stores the selection; no callback runs.
    void set_value(System::String* text) { mSelectedItem = text; }
    // The data of the selected item; none when it is not an item or has no data.
    System::Object* get_Data();
    System::Object* get_data() { return get_Data(); }
    bool get_IsOpen();
    void Clear();
    void AddItem(System::String* text) { AddItem(text, nullptr); }
    void AddItem(System::String* text, System::Object* data);

    // --- Fonts ----------------------------------------------------------------------
    NuvraEngine::Object* get_FontObject();
    void set_FontObject(NuvraEngine::Object* value);
    bool get_IsValid();
    int32_t get_ActiveFontSize();
    float get_ActiveFontScale();

    // --- Navigation and change ---------------------------------------------------------
    bool IsNavigationSuspended();
    void SuspendNavigation(bool suspend);
    // Runs the change callbacks with `current` set to this list; ignored
    // while this list's own callbacks run.
    void NotifyChange();

    // --- Drop-down ------------------------------------------------------------------------
    // Opens under the list's panel; false (and listOpen cleared) without a
    // valid font or items.
    bool Open();
    void Close();
    // The pointer or an arrow key moved the highlight to item index.
    void Highlight(int32_t index);
    // The player picked item index: it becomes the value and is announced.
    void Choose(int32_t index);
    int32_t get_HighlightIndex() const { return highlightIndex; }
    NuvraEngine::GameObject* get_DropDown() const { return dropDown; }
    Kite::KiteList<UILabel*>* get_ItemLabels() const { return itemLabels; }

    // --- Messages -------------------------------------------------------------------------
    void OnEnable();
    void Start();
    void Update();
    void OnClick();
    void OnSelect(bool isSelected);
    void OnDisable();
    Nuvra::Vorpex::ManagedEnumerator ClearListOpenLater();

    // Serialized, in this order.
    TextList* items;
    System::String* mSelectedItem;
    Kite::EventDelegate::List* onChange;
    NuvraEngine::GameObject* eventReceiver;
    System::String* functionName;
    UILabel* textLabel;
    Kite::UIFont* bitmapFont;
    NuvraEngine::Font* trueTypeFont;
    Kite::UIFont* font;
    int32_t fontSize;
    int32_t fontStyle;
    float textScale;
    NuvraEngine::Vector2 padding;
    NuvraEngine::Color textColor;
    NuvraEngine::Color backgroundColor;
    NuvraEngine::Color highlightColor;
    bool isAnimated;
    bool isLocalized;
    Kite::KiteAtlas* atlas;
    System::String* backgroundSprite;
    System::String* highlightSprite;

    // Run time.
    DataList* itemData;
    PopupLegacyCallback* legacyEvent;
    bool useDynamicFont;
    System::String* valueBeforeOpen;
    NuvraEngine::GameObject* dropDown;
    Kite::KiteSprite* highlight;
    Kite::KiteList<UILabel*>* itemLabels;
    int32_t highlightIndex;
    bool cancelHeld;
    int32_t framesSinceClose;

    // Class-wide.
    static UIPopupList* current;
    static bool listOpen;

private:
    bool CancelWentDown();
    bool CancelWentUp();
    void OnOpenKeys();
    void OnLegacyLabelChange();
};
} // namespace Game
