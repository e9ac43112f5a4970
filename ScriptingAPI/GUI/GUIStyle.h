#pragma once
// NuvraEngine.GUIStyle, GUIStyleState and RectOffset: the look of one kind of
// immediate-mode control, as managed wrappers of the GUI module's native
// style records. A style owns its record (freed by its finaliser); the state
// and offset wrappers a style hands out point into that record and hold the
// style in m_SourceStyle, so the record outlives them. States and offsets
// made on their own own a record of their own.
//
//   GUIStyle* style = Vorpex::New<GUIStyle>();
//   style->get_normal()->set_textColor(Color::get_white());
//   style->get_padding()->set_left(4);
//   if (Event::get_current()->get_type() == EventType::Repaint)
//       style->Draw(rect, GUIContent::Temporary(text), false, false, false, false);
//
// Every internal call raises NullReferenceException "GetRef" for a missing
// receiver or record. Main thread only, but for the deserialization
// variants, which may run while data loads.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Text/Font.h"

#include <cstddef>
#include <cstdint>

namespace NuvraEngine
{
class GUIContent;
class GUIStyle;
class Texture;
class Texture2D;

enum class ImagePosition : int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
};
VORPEX_ENUM(ImagePosition, "NuvraEngine", "ImagePosition", kEngineImageName)
VORPEX_MANAGED_NAME(ImagePosition, "NuvraEngine.ImagePosition")

enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
VORPEX_ENUM(TextAnchor, "NuvraEngine", "TextAnchor", kEngineImageName)
VORPEX_MANAGED_NAME(TextAnchor, "NuvraEngine.TextAnchor")

enum class TextClipping : int32_t
{
    Overflow = 0,
    Clip = 1,
};
VORPEX_ENUM(TextClipping, "NuvraEngine", "TextClipping", kEngineImageName)
VORPEX_MANAGED_NAME(TextClipping, "NuvraEngine.TextClipping")

// Read in place by the native drawing: 40 bytes.
struct Internal_DrawArguments
{
    VORPEX_VALUE_TYPE(Internal_DrawArguments)

    void* target;
    Rect position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
VORPEX_MANAGED_NAME(Internal_DrawArguments, "NuvraEngine.Internal_DrawArguments")
static_assert(sizeof(Internal_DrawArguments) == 40 && offsetof(Internal_DrawArguments, position) == 8 &&
                  offsetof(Internal_DrawArguments, isHover) == 24 &&
                  offsetof(Internal_DrawArguments, hasKeyboardFocus) == 36,
              "read in place by the engine");

// Read in place by the native text-field drawing: 88 bytes.
struct Internal_DrawWithTextSelectionArguments
{
    VORPEX_VALUE_TYPE(Internal_DrawWithTextSelectionArguments)

    void* target;
    Rect position;
    int32_t firstPos;
    int32_t lastPos;
    Color cursorColor;
    Color selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
VORPEX_MANAGED_NAME(Internal_DrawWithTextSelectionArguments, "NuvraEngine.Internal_DrawWithTextSelectionArguments")
static_assert(sizeof(Internal_DrawWithTextSelectionArguments) == 88 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, cursorColor) == 32 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, isHover) == 64 &&
                  offsetof(Internal_DrawWithTextSelectionArguments, drawSelectionAsComposition) == 80,
              "read in place by the engine");

class RectOffset : public System::Object
{
    VORPEX_CLASS(RectOffset, System::Object)

    // RectOffset(): a record of its own, all four values 0.
    void ManagedConstructor() override;
    static RectOffset* New(int32_t left, int32_t right, int32_t top, int32_t bottom);
    // A view of a style's offsets: keeps the style, frees nothing.
    static RectOffset* New(GUIStyle* sourceStyle, void* source);
    void Finalize();

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    // The rectangle shrunk by the four offsets.
    Rect Remove(Rect rect);
    System::String* ToString();

    // --- Internal calls -----------------------------------------------------
    void Init();
    void Cleanup();
    static void INTERNAL_CALL_Remove(RectOffset* self, Rect& rect, Rect& result);

    void* m_NativeHandle;
    GUIStyle* m_SourceStyle;
};
VORPEX_MANAGED_NAME(RectOffset, "NuvraEngine.RectOffset")

class GUIStyleState : public System::Object
{
    VORPEX_CLASS(GUIStyleState, System::Object)

    // GUIStyleState(): a record of its own (no background, opaque black text).
    void ManagedConstructor() override;
    // A view of a style's state: keeps the style, frees nothing.
    static GUIStyleState* FromStyle(GUIStyle* style, void* source);
    // The same, resolving the background without loading (safe while data loads).
    static GUIStyleState* FromDeserializedStyle(GUIStyle* style, void* source);
    void Finalize();

    Texture2D* get_background() { return GetBackgroundInternal(); }
    void set_background(Texture2D* value);
    void set_textColor(Color value) { INTERNAL_set_textColor(value); }

    // --- Internal calls -----------------------------------------------------
    void Init();
    void Cleanup();
    void SetBackgroundInternal(Texture2D* value);
    Texture2D* GetBackgroundInternal();
    Texture2D* GetBackgroundInternalFromDeserialization();
    void INTERNAL_set_textColor(Color& value);

    void* m_NativeHandle;
    GUIStyle* m_SourceStyle;
    Texture2D* m_Background;
};
VORPEX_MANAGED_NAME(GUIStyleState, "NuvraEngine.GUIStyleState")

class GUIStyle : public System::Object
{
    VORPEX_CLASS(GUIStyle, System::Object)

    // GUIStyle(): a new record with the defaults (rich text, stretch width).
    void ManagedConstructor() override;
    // GUIStyle(other): a record copied from other's, the name included.
    static GUIStyle* New(GUIStyle* other);
    void Finalize();
    // Called by the engine by name after it read a style from script data.
    void InternalOnAfterDeserialize();

    // The layout passes compare every group's style with it: once made it is
    // answered inline.
    static GUIStyle* get_none() { return s_SharedEmpty != nullptr ? s_SharedEmpty : MakeNone(); }
    static GUIStyle* MakeNone();
    // The current skin's style of that name; the skin's error style (with an
    // error logged) while no skin is current.
    static GUIStyle* op_Implicit(System::String* styleName);
    System::String* ToString();

    // Each made on first use, the same object afterwards; the setters copy
    // the values into this style's slot.
    GUIStyleState* get_normal() { return StateAt(m_Normal, 0); }
    GUIStyleState* get_hover() { return StateAt(m_Hover, 1); }
    GUIStyleState* get_active() { return StateAt(m_Active, 2); }
    GUIStyleState* get_focused() { return StateAt(m_Focused, 3); }
    GUIStyleState* get_onNormal() { return StateAt(m_OnNormal, 4); }
    GUIStyleState* get_onHover() { return StateAt(m_OnHover, 5); }
    GUIStyleState* get_onActive() { return StateAt(m_OnActive, 6); }
    GUIStyleState* get_onFocused() { return StateAt(m_OnFocused, 7); }
    void set_normal(GUIStyleState* value) { AssignState(0, value); }
    void set_hover(GUIStyleState* value) { AssignState(1, value); }
    void set_active(GUIStyleState* value) { AssignState(2, value); }
    void set_focused(GUIStyleState* value) { AssignState(3, value); }
    void set_onNormal(GUIStyleState* value) { AssignState(4, value); }
    void set_onHover(GUIStyleState* value) { AssignState(5, value); }
    void set_onActive(GUIStyleState* value) { AssignState(6, value); }
    void set_onFocused(GUIStyleState* value) { AssignState(7, value); }
    RectOffset* get_border() { return OffsetAt(m_Border, 0); }
    RectOffset* get_margin() { return OffsetAt(m_Margin, 1); }
    RectOffset* get_padding() { return OffsetAt(m_Padding, 2); }
    RectOffset* get_overflow() { return OffsetAt(m_Overflow, 3); }
    void set_border(RectOffset* value) { AssignOffset(0, value); }
    void set_margin(RectOffset* value) { AssignOffset(1, value); }
    void set_padding(RectOffset* value) { AssignOffset(2, value); }
    void set_overflow(RectOffset* value) { AssignOffset(3, value); }

    System::String* get_name();
    void set_name(System::String* value);
    ImagePosition get_imagePosition();
    void set_imagePosition(ImagePosition value);
    TextAnchor get_alignment();
    void set_alignment(TextAnchor value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    TextClipping get_clipping();
    void set_clipping(TextClipping value);
    Vector2 get_contentOffset();
    void set_contentOffset(Vector2 value);
    Vector2 get_clipOffset() { return get_Internal_clipOffset(); }
    void set_clipOffset(Vector2 value) { set_Internal_clipOffset(value); }
    Vector2 get_Internal_clipOffset();
    void set_Internal_clipOffset(Vector2 value);
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    FontStyle get_fontStyle();
    void set_fontStyle(FontStyle value);
    bool get_richText();
    void set_richText(bool value);
    Font* get_font() { return GetFontInternal(); }
    void set_font(Font* value);
    // The native line height rounded to the nearest integer, halves to even.
    float get_lineHeight();
    bool get_heightDependsOnWidth();

    // --- Drawing --------------------------------------------------------------
    static void Internal_Draw(void* target, Rect position, GUIContent* content, bool isHover, bool isActive, bool on,
                              bool hasKeyboardFocus);
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, int32_t controlID) { Draw(position, content, controlID, false); }
    // Hover, active and focus come from the control ID; a null content logs.
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    // Only in repaint; the cursor blinks with the current skin's settings.
    void DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t character);
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                               int32_t lastSelectedCharacter, bool drawSelectionAsComposition);
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                               int32_t lastSelectedCharacter)
    {
        DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
    }

    // --- Measuring ------------------------------------------------------------
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    int32_t GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition);
    int32_t GetNumCharactersThatFitWithinWidth(System::String* text, float width);
    Vector2 CalcSize(GUIContent* content);
    Vector2 CalcSizeWithConstraints(GUIContent* content, Vector2 constraints);
    // Managed: padding added to a content size, fixed sizes win.
    Vector2 CalcSizeWithPadding(Vector2 contentSize);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);

    // --- Internal calls -------------------------------------------------------
    void Init();
    void InitCopy(GUIStyle* other);
    void Cleanup();
    void* GetStyleStatePtr(int32_t index);
    void AssignStyleState(int32_t index, void* source);
    void* GetRectOffsetPtr(int32_t index);
    void AssignRectOffset(int32_t index, void* source);
    void INTERNAL_get_contentOffset(Vector2& value);
    void INTERNAL_set_contentOffset(Vector2& value);
    void INTERNAL_get_Internal_clipOffset(Vector2& value);
    void INTERNAL_set_Internal_clipOffset(Vector2& value);
    void SetFontInternal(Font* value);
    Font* GetFontInternal();
    Font* GetFontInternalDuringLoadingThread();
    static void SetDefaultFont(Font* font);
    static float Internal_GetLineHeight(void* target);
    static void Internal_Draw(GUIContent* content, Internal_DrawArguments& arguments);
    static void INTERNAL_CALL_Internal_Draw2(void* style, Rect& position, GUIContent* content, int32_t controlID,
                                             bool on);
    static void INTERNAL_CALL_Internal_DrawPrefixLabel(void* style, Rect& position, GUIContent* content,
                                                       int32_t controlID, bool on);
    static float Internal_GetCursorFlashOffset();
    static void INTERNAL_CALL_Internal_DrawCursor(void* target, Rect& position, GUIContent* content, int32_t pos,
                                                  Color& cursorColor);
    static void Internal_DrawWithTextSelection(GUIContent* content, Internal_DrawWithTextSelectionArguments& arguments);
    static void INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, Rect& position, GUIContent* content,
                                                              int32_t cursorStringIndex, Vector2& value);
    static int32_t INTERNAL_CALL_Internal_GetCursorStringIndex(void* target, Rect& position, GUIContent* content,
                                                               Vector2& cursorPixelPosition);
    static int32_t Internal_GetNumCharactersThatFitWithinWidth(void* target, System::String* text, float width);
    static void Internal_CalcSize(void* target, GUIContent* content, Vector2& result);
    static void INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* target, GUIContent* content,
                                                               Vector2& maxSize, Vector2& result);
    static float Internal_CalcHeight(void* target, GUIContent* content, float width);
    static void Internal_CalcMinMaxWidth(void* target, GUIContent* content, float& minWidth, float& maxWidth);

    void* m_NativeHandle;
    GUIStyleState* m_Normal;
    GUIStyleState* m_Hover;
    GUIStyleState* m_Active;
    GUIStyleState* m_Focused;
    GUIStyleState* m_OnNormal;
    GUIStyleState* m_OnHover;
    GUIStyleState* m_OnActive;
    GUIStyleState* m_OnFocused;
    RectOffset* m_Border;
    RectOffset* m_Padding;
    RectOffset* m_Margin;
    RectOffset* m_Overflow;
    Font* m_FontInternal;

    static GUIStyle* s_SharedEmpty;

private:
    GUIStyleState* StateAt(GUIStyleState*& field, int32_t index);
    // The layout passes read margins of every entry in every pass: the
    // wrapper, once made, is answered inline.
    RectOffset* OffsetAt(RectOffset*& field, int32_t index)
    {
        return field != nullptr ? field : MakeOffset(field, index);
    }
    RectOffset* MakeOffset(RectOffset*& field, int32_t index);
    void AssignState(int32_t index, GUIStyleState* value);
    void AssignOffset(int32_t index, RectOffset* value);
};
VORPEX_MANAGED_NAME(GUIStyle, "NuvraEngine.GUIStyle")

void RegisterGUIStyleApiClasses();
} // namespace NuvraEngine
