// Native bodies of NuvraEngine.GUIStyle over the style record the managed
// style owns (m_NativeHandle). A null receiver or record raises
// NullReferenceException "GetRef"; Cleanup accepts both. The static calls
// that take a record pointer raise the same error for a null pointer.
// Drawing and measuring work in the current GUI state; without the GUI
// module's states nothing is drawn and sizes are 0.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace Nuvra
{
namespace
{
using ManagedStyle = NuvraEngine::GUIStyle;
using ManagedContent = NuvraEngine::GUIContent;
using ManagedFont = NuvraEngine::Font;

// A 4-byte ID plus four 4-byte colour channels make 20. Scripts receive raw addresses of these
// entries through GetStyleStatePtr, so a new member or padding must stop the build.
static_assert(sizeof(GUIStyleState) == 20, "a state is a background ID and a colour");
// Guards the entries handed out by GetRectOffsetPtr in the same way: 4 times 4 bytes.
static_assert(sizeof(RectOffset) == 16, "four 32-bit offsets");

// Entry check for the instance methods. It returns a reference to the live record, so the setters
// below write straight into it.
GUIStyle& Style(ManagedStyle* self)
{
    return GUIRecordOrRaise<GUIStyle>(self);
}

// Counterpart of Style for the static calls, which receive the record's address instead of the
// managed object. Only null can be detected; another address is taken as a style.
const GUIStyle& StyleAt(void* record)
{
    if (record == nullptr)
        RaiseGUIGetRef();
    return *static_cast<const GUIStyle*>(record);
}

// Indexes come from scripts: one outside the record is refused instead of
// reaching memory past it.
void CheckIndex(int32_t index, int32_t count)
{
    // Valid indexes run from 0 to count - 1. With a count of 4, index 3 passes while 4 and -1
    // raise. The exception carries no message of its own.
    if (index < 0 || index >= count)
        Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), nullptr);
}

// Builds a native content for one call and returns it by value. Callers invoke it after finding a
// GUI state, so the conversion is skipped when nothing would be drawn or measured.
GUIContent Content(ManagedContent* content)
{
    GUIContent native;
    GUIContentFromManaged(content, native);
    return native;
}

// Shared last step of both font getters. An object that is not a Font gives null, so a style whose
// ID leads to some other kind of object never yields a wrongly typed wrapper.
ManagedFont* FontWrapper(Object* object)
{
    Font* font = dynamic_pptr_cast<Font>(object);
    return font != nullptr ? static_cast<ManagedFont*>(GetOrCreateScriptingWrapper(font)) : nullptr;
}

// Gives the managed style a default-constructed record. Cleanup has to release it under the same
// memory label.
void GUIStyle_Init(ManagedStyle* self)
{
    if (self == nullptr)
        RaiseGUIGetRef();
    self->m_NativeHandle = NUVRA_NEW(GUIStyle, kMemEditorGui)();
}

// The receiver is checked first, then the source, so with both null the error comes from the
// receiver. The source needs a live record, not just a non-null object.
void GUIStyle_InitCopy(ManagedStyle* self, ManagedStyle* other)
{
    if (self == nullptr)
        RaiseGUIGetRef();
    // Checked before anything is made, so a refused copy keeps no record.
    const GUIStyle& source = Style(other);
    // The new record comes from the copy constructor and belongs to this style alone; each of the
    // two styles needs its own Cleanup.
    self->m_NativeHandle = NUVRA_NEW(GUIStyle, kMemEditorGui)(source);
}

// Also ends the life of the state and offset addresses given out by GetStyleStatePtr and
// GetRectOffsetPtr, because they point inside this record.
void GUIStyle_Cleanup(ManagedStyle* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        return;
    NUVRA_DELETE(static_cast<GUIStyle*>(self->m_NativeHandle), kMemEditorGui);
    // Makes a repeated call harmless and lets later accessors raise instead of reading freed
    // memory.
    self->m_NativeHandle = nullptr;
}

// Creates a managed string from the record's text on each call rather than keeping one cached.
System::String* GUIStyle_get_name(ManagedStyle* self)
{
    return Vorpex::NewString(Style(self).m_Name.c_str());
}

void GUIStyle_set_name(ManagedStyle* self, System::String* value)
{
    // A null name is stored as the empty string. The converted temporary lives until the
    // assignment has finished, so its c_str pointer is valid for as long as it is needed.
    Style(self).m_Name = value != nullptr ? Vorpex::StringToUtf8(value).c_str() : "";
}

// Returns the address of an entry inside the record, not a copy. Writes through it change the
// style at once, the caller must not free it, and it must not be used once the style's record has
// been deleted.
void* GUIStyle_GetStyleStatePtr(ManagedStyle* self, int32_t index)
{
    GUIStyle& style = Style(self);
    CheckIndex(index, GUIStyle::kStateCount);
    return &style.m_States[index];
}

// Checks in the order receiver, index, source, and writes only after the three have passed, so a
// refused call leaves the style as it was.
void GUIStyle_AssignStyleState(ManagedStyle* self, int32_t index, void* source)
{
    GUIStyle& style = Style(self);
    CheckIndex(index, GUIStyle::kStateCount);
    if (source == nullptr)
        RaiseGUIGetRef();
    // The entry is copied by value; the style keeps no link to the source, which may belong to
    // another style or be released afterwards.
    style.m_States[index] = *static_cast<const GUIStyleState*>(source);
}

// Same lifetime rule as GetStyleStatePtr: the address lies inside the record and is borrowed, not
// owned.
void* GUIStyle_GetRectOffsetPtr(ManagedStyle* self, int32_t index)
{
    GUIStyle& style = Style(self);
    CheckIndex(index, GUIStyle::kOffsetCount);
    return &style.m_Offsets[index];
}

// Mirrors AssignStyleState for the offsets, with the same order of checks and the same copy by
// value.
void GUIStyle_AssignRectOffset(ManagedStyle* self, int32_t index, void* source)
{
    GUIStyle& style = Style(self);
    CheckIndex(index, GUIStyle::kOffsetCount);
    if (source == nullptr)
        RaiseGUIGetRef();
    style.m_Offsets[index] = *static_cast<const RectOffset*>(source);
}

// The scalar settings: one getter and one setter each; booleans stored as one
// byte whatever non-zero value arrives.
#define NUVRA_STYLE_FIELD(Managed, name, field)                                                                   \
    Managed GUIStyle_get_##name(ManagedStyle* self) { return static_cast<Managed>(Style(self).field); }        \
    void GUIStyle_set_##name(ManagedStyle* self, Managed value)                                                  \
    {                                                                                                            \
        Style(self).field = static_cast<decltype(GUIStyle::field)>(value);                                       \
    }
// Each line below expands to two functions; wordWrap, for instance, gives GUIStyle_get_wordWrap
// and GUIStyle_set_wordWrap. The setter casts to the field's declared type, so a change of that
// type needs no edit here. Enum values are stored without a range check. The second argument must
// match the names used in the registration list.
NUVRA_STYLE_FIELD(NuvraEngine::ImagePosition, imagePosition, m_ImagePosition)
NUVRA_STYLE_FIELD(NuvraEngine::TextAnchor, alignment, m_Alignment)
NUVRA_STYLE_FIELD(bool, wordWrap, m_WordWrap)
NUVRA_STYLE_FIELD(NuvraEngine::TextClipping, clipping, m_Clipping)
NUVRA_STYLE_FIELD(float, fixedWidth, m_FixedWidth)
NUVRA_STYLE_FIELD(float, fixedHeight, m_FixedHeight)
NUVRA_STYLE_FIELD(bool, stretchWidth, m_StretchWidth)
NUVRA_STYLE_FIELD(bool, stretchHeight, m_StretchHeight)
NUVRA_STYLE_FIELD(int32_t, fontSize, m_FontSize)
NUVRA_STYLE_FIELD(NuvraEngine::FontStyle, fontStyle, m_FontStyle)
NUVRA_STYLE_FIELD(bool, richText, m_RichText)
#undef NUVRA_STYLE_FIELD

void GUIStyle_INTERNAL_get_contentOffset(ManagedStyle* self, NuvraEngine::Vector2& value)
{
    // The receiver is checked before the assignment, so the caller's vector keeps its value when
    // this raises.
    value = ToManaged(Style(self).m_ContentOffset);
}
void GUIStyle_INTERNAL_set_contentOffset(ManagedStyle* self, NuvraEngine::Vector2& value)
{
    // The offset is taken as given; no limit is applied to it here.
    Style(self).m_ContentOffset = Nuvra::ToNative(value);
}
void GUIStyle_INTERNAL_get_Internal_clipOffset(ManagedStyle* self, NuvraEngine::Vector2& value)
{
    value = ToManaged(Style(self).m_ClipOffset);
}
void GUIStyle_INTERNAL_set_Internal_clipOffset(ManagedStyle* self, NuvraEngine::Vector2& value)
{
    // Stored apart from the content offset, so setting one leaves the other alone.
    Style(self).m_ClipOffset = Nuvra::ToNative(value);
}

// The style remembers the font by instance ID, not by pointer, and 0 stands for no font. A font
// that is destroyed later therefore leaves no dangling pointer in the record.
void GUIStyle_SetFontInternal(ManagedStyle* self, ManagedFont* value)
{
    Style(self).m_Font = value != nullptr ? GetManagedInstanceID(value) : 0;
}

// The ID is looked up again on each call, so the result follows the present state of the object.
// ID 0 returns null without a lookup.
ManagedFont* GUIStyle_GetFontInternal(ManagedStyle* self)
{
    const int32_t id = Style(self).m_Font;
    return id != 0 ? FontWrapper(ResolveInstanceId(id)) : nullptr;
}

// Differs from GetFontInternal only in the lookup, which uses the dereference meant for the
// loading thread. Keep the two apart: a caller on that thread must not be routed through
// ResolveInstanceId.
ManagedFont* GUIStyle_GetFontInternalDuringLoadingThread(ManagedStyle* self)
{
    const int32_t id = Style(self).m_Font;
    return id != 0 ? FontWrapper(DereferenceFromLoadingThread(id, kDereferenceFromLoadingThread)) : nullptr;
}

// Changes a default shared through GUIStyle's static setter, not one style. The managed font is
// turned into its instance ID and resolved to the native object, and a null font skips both steps.
void GUIStyle_SetDefaultFont(ManagedFont* font)
{
    Object* object = font != nullptr ? ResolveInstanceId(GetManagedInstanceID(font)) : nullptr;
    GUIStyle::SetDefaultFont(dynamic_pptr_cast<Font>(object));
}

// Needs no GUI state, so it answers from the style even where drawing is impossible.
float GUIStyle_Internal_GetLineHeight(void* record)
{
    return StyleAt(record).GetLineHeight();
}

// The script packs its parameters into one struct, with the style's record address in target. That
// address is checked before the state, so a null target raises even when nothing could be drawn.
void GUIStyle_Internal_Draw(ManagedContent* content, NuvraEngine::Internal_DrawArguments& arguments)
{
    const GUIStyle& style = StyleAt(arguments.target);
    GUIState* state = FindCurrentGUIState();
    if (state == nullptr)
        return;
    // The flags arrive as integers; comparing with 0 turns a value such as 2 into true instead of
    // relying on it being exactly 1.
    style.Draw(*state, Nuvra::ToNative(arguments.position), Content(content), arguments.isHover != 0,
               arguments.isActive != 0, arguments.on != 0, arguments.hasKeyboardFocus != 0);
}

// Here the caller passes a control ID instead of ready-made hover, active and focus flags, leaving
// those for DrawForControl to work out. The same body is registered a second time for prefix
// labels, so a change here affects both.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* record, NuvraEngine::Rect& position, ManagedContent* content,
                                           int32_t controlID, bool on)
{
    const GUIStyle& style = StyleAt(record);
    if (GUIState* state = FindCurrentGUIState())
        style.DrawForControl(*state, Nuvra::ToNative(position), Content(content), controlID, on);
}

// Reports the last input time of the current state's display. The value differs between displays,
// because the index is taken from the state.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    const GUIState* state = FindCurrentGUIState();
    const GUIManager* manager = GUIManager::Get();
    // Both objects are needed: the state supplies the display index and the manager holds the
    // time. If either is missing the answer is 0.
    if (state == nullptr || manager == nullptr)
        return 0.0f;
    return manager->GetLastInputTime(state->m_DisplayIndex);
}

// The text position is passed on unchecked; a range check against the content's length is not made
// at this level.
void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* record, NuvraEngine::Rect& position, ManagedContent* content,
                                                int32_t pos, NuvraEngine::Color& cursorColor)
{
    const GUIStyle& style = StyleAt(record);
    if (GUIState* state = FindCurrentGUIState())
        style.DrawCursor(*state, Nuvra::ToNative(position), Content(content), pos, ToNative(cursorColor));
}

// Works like Internal_Draw with a larger argument struct that adds the selection's two ends, its
// colours and the composition flag.
void GUIStyle_Internal_DrawWithTextSelection(ManagedContent* content,
                                             NuvraEngine::Internal_DrawWithTextSelectionArguments& arguments)
{
    const GUIStyle& style = StyleAt(arguments.target);
    GUIState* state = FindCurrentGUIState();
    if (state == nullptr)
        return;
    // The two positions are passed in the order given, without sorting or clamping. The
    // composition flag is an integer and gets the same non-zero test as the four state flags.
    style.DrawWithTextSelection(*state, Nuvra::ToNative(arguments.position), Content(content), arguments.isHover != 0,
                                arguments.isActive != 0, arguments.on != 0, arguments.hasKeyboardFocus != 0,
                                arguments.firstPos, arguments.lastPos, arguments.drawSelectionAsComposition != 0,
                                ToNative(arguments.cursorColor), ToNative(arguments.selectionColor));
}

// Maps a text index to a point for content laid out in the given rectangle. Without a state the
// result is overwritten with a default vector, so the caller never reads a stale value.
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* record, NuvraEngine::Rect& position,
                                                            ManagedContent* content, int32_t cursorStringIndex,
                                                            NuvraEngine::Vector2& value)
{
    const GUIStyle& style = StyleAt(record);
    GUIState* state = FindCurrentGUIState();
    value = state != nullptr ? ToManaged(style.GetCursorPixelPosition(*state, Nuvra::ToNative(position),
                                                                      Content(content), cursorStringIndex))
                             : NuvraEngine::Vector2();
}

// The opposite direction of GetCursorPixelPosition: a point goes in and a text index comes out.
// Without a state the index is 0, the start of the text, which is also a valid answer, so callers
// cannot tell the two apart.
int32_t GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* record, NuvraEngine::Rect& position,
                                                             ManagedContent* content,
                                                             NuvraEngine::Vector2& cursorPixelPosition)
{
    const GUIStyle& style = StyleAt(record);
    GUIState* state = FindCurrentGUIState();
    return state != nullptr ? style.GetCursorStringIndex(*state, Nuvra::ToNative(position), Content(content),
                                                         Nuvra::ToNative(cursorPixelPosition))
                            : 0;
}

// Measures with the style alone and works without a GUI state. A null text leaves the native
// string empty and is measured as such, not refused.
int32_t GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(void* record, System::String* text, float width)
{
    const GUIStyle& style = StyleAt(record);
    UTF16String native;
    // The characters are borrowed from the managed string, not copied, with the length given
    // explicitly. The borrowed view must not outlive this call, because the buffer belongs to the
    // managed string.
    if (text != nullptr)
        native.BorrowFrom(text->GetChars(), text->GetLength());
    return style.GetNumCharactersThatFitWithinWidth(native, width);
}

// The size depends on the current GUI state as well as the style, so the state is looked up on
// each call and no result is kept here.
void GUIStyle_Internal_CalcSize(void* record, ManagedContent* content, NuvraEngine::Vector2& result)
{
    const GUIStyle& style = StyleAt(record);
    GUIState* state = FindCurrentGUIState();
    result = state != nullptr ? ToManaged(style.CalcSize(*state, Content(content))) : NuvraEngine::Vector2();
}

// The limit comes by reference because it is a managed struct, but it is only read; the answer
// goes to the separate result parameter.
void GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* record, ManagedContent* content,
                                                             NuvraEngine::Vector2& maxSize,
                                                             NuvraEngine::Vector2& result)
{
    const GUIStyle& style = StyleAt(record);
    GUIState* state = FindCurrentGUIState();
    result = state != nullptr
                 ? ToManaged(style.CalcSizeWithConstraints(*state, Content(content), Nuvra::ToNative(maxSize)))
                 : NuvraEngine::Vector2();
}

// The height is worked out for the width supplied, so the same content may give another height at
// another width.
float GUIStyle_Internal_CalcHeight(void* record, ManagedContent* content, float width)
{
    const GUIStyle& style = StyleAt(record);
    GUIState* state = FindCurrentGUIState();
    return state != nullptr ? style.CalcHeight(*state, Content(content), width) : 0.0f;
}

void GUIStyle_Internal_CalcMinMaxWidth(void* record, ManagedContent* content, float& minWidth, float& maxWidth)
{
    const GUIStyle& style = StyleAt(record);
    // Both outputs are cleared before the state is looked up, so the caller gets 0 and 0 rather
    // than leftovers when there is no state.
    minWidth = 0.0f;
    maxWidth = 0.0f;
    if (GUIState* state = FindCurrentGUIState())
        style.CalcMinMaxWidth(*state, Content(content), minWidth, maxWidth);
}
} // namespace

// Connects the bodies to the managed methods by name. A body added above stays unreachable from
// scripts until it has an entry here with the exact managed spelling.
void RegisterGUIStyleBindings()
{
    RegisterInternalCall("NuvraEngine.GUIStyle::Init", &GUIStyle_Init);
    RegisterInternalCall("NuvraEngine.GUIStyle::InitCopy", &GUIStyle_InitCopy);
    RegisterInternalCall("NuvraEngine.GUIStyle::Cleanup", &GUIStyle_Cleanup);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_name", &GUIStyle_get_name);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_name", &GUIStyle_set_name);
    RegisterInternalCall("NuvraEngine.GUIStyle::GetStyleStatePtr", &GUIStyle_GetStyleStatePtr);
    RegisterInternalCall("NuvraEngine.GUIStyle::AssignStyleState", &GUIStyle_AssignStyleState);
    RegisterInternalCall("NuvraEngine.GUIStyle::GetRectOffsetPtr", &GUIStyle_GetRectOffsetPtr);
    RegisterInternalCall("NuvraEngine.GUIStyle::AssignRectOffset", &GUIStyle_AssignRectOffset);
    // The get_ and set_ functions from here on come mostly from NUVRA_STYLE_FIELD, so a text
    // search for their definitions finds only the macro lines. A new scalar setting needs one
    // macro line and two entries.
    RegisterInternalCall("NuvraEngine.GUIStyle::get_imagePosition", &GUIStyle_get_imagePosition);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_imagePosition", &GUIStyle_set_imagePosition);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_alignment", &GUIStyle_get_alignment);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_alignment", &GUIStyle_set_alignment);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_wordWrap", &GUIStyle_get_wordWrap);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_wordWrap", &GUIStyle_set_wordWrap);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_clipping", &GUIStyle_get_clipping);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_clipping", &GUIStyle_set_clipping);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_get_contentOffset", &GUIStyle_INTERNAL_get_contentOffset);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyle_INTERNAL_set_contentOffset);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_get_Internal_clipOffset",
                         &GUIStyle_INTERNAL_get_Internal_clipOffset);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
                         &GUIStyle_INTERNAL_set_Internal_clipOffset);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_fixedWidth", &GUIStyle_get_fixedWidth);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_fixedWidth", &GUIStyle_set_fixedWidth);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_fixedHeight", &GUIStyle_get_fixedHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_fixedHeight", &GUIStyle_set_fixedHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_stretchWidth", &GUIStyle_get_stretchWidth);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_stretchWidth", &GUIStyle_set_stretchWidth);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_stretchHeight", &GUIStyle_get_stretchHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_stretchHeight", &GUIStyle_set_stretchHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_fontSize", &GUIStyle_get_fontSize);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_fontSize", &GUIStyle_set_fontSize);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_fontStyle", &GUIStyle_get_fontStyle);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_fontStyle", &GUIStyle_set_fontStyle);
    RegisterInternalCall("NuvraEngine.GUIStyle::get_richText", &GUIStyle_get_richText);
    RegisterInternalCall("NuvraEngine.GUIStyle::set_richText", &GUIStyle_set_richText);
    // The font is registered outside the macro group because its accessors translate between a
    // managed object and an instance ID, which a plain cast cannot do.
    RegisterInternalCall("NuvraEngine.GUIStyle::SetFontInternal", &GUIStyle_SetFontInternal);
    RegisterInternalCall("NuvraEngine.GUIStyle::GetFontInternal", &GUIStyle_GetFontInternal);
    RegisterInternalCall("NuvraEngine.GUIStyle::GetFontInternalDuringLoadingThread",
                         &GUIStyle_GetFontInternalDuringLoadingThread);
    RegisterInternalCall("NuvraEngine.GUIStyle::SetDefaultFont", &GUIStyle_SetDefaultFont);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_GetLineHeight", &GUIStyle_Internal_GetLineHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_Draw", &GUIStyle_Internal_Draw);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIStyle_INTERNAL_CALL_Internal_Draw2);
    // A prefix label draws as the control it labels.
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel",
                         &GUIStyle_INTERNAL_CALL_Internal_Draw2);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_GetCursorFlashOffset", &GUIStyle_Internal_GetCursorFlashOffset);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
                         &GUIStyle_INTERNAL_CALL_Internal_DrawCursor);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_DrawWithTextSelection",
                         &GUIStyle_Internal_DrawWithTextSelection);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                         &GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
                         &GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
                         &GUIStyle_Internal_GetNumCharactersThatFitWithinWidth);
    // The measuring calls return vectors through a reference parameter and single heights
    // directly; the registered functions have to keep that difference to match their managed
    // declarations.
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_CalcSize", &GUIStyle_Internal_CalcSize);
    RegisterInternalCall("NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
                         &GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_CalcHeight", &GUIStyle_Internal_CalcHeight);
    RegisterInternalCall("NuvraEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIStyle_Internal_CalcMinMaxWidth);
}
} // namespace Nuvra
