/*
 * Wraps native GUI style records in managed objects and forwards drawing, measuring and property
 * access to the engine through internal calls. A GUIStyle owns its record from Init or InitCopy
 * until Finalize calls Cleanup. RectOffset and GUIStyleState either own a record of their own or
 * are views into a style's record, told apart by m_SourceStyle. Drawing methods pack their
 * arguments and pass the style's m_NativeHandle along; those that show a text cursor also need a
 * current Event and a current GUISkin with settings.
 */
#include "ScriptingAPI/GUI/GUIStyle.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Compared with the image position after a cast to int32_t, in get_heightDependsOnWidth, so it
// must keep matching the numeric value of that ImagePosition member.
constexpr int32_t kImageOnly = 2;

// Stands in for the exception managed code would get from using a null reference: the methods here
// test their pointers and raise it themselves instead of dereferencing null.
[[noreturn]] void RaiseNullReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}

// The blinking text cursor: the skin's cursor colour in the bright half of
// each period, transparent in the dark half; always bright at speed 0.
Color BlinkingCursorColor()
{
    // Both the skin and its settings are tested here, and DrawWithTextSelection relies on that
    // when it reads the selection colour afterwards.
    GUISkin* skin = GUISkin::s_Current;
    if (skin == nullptr || skin->get_settings() == nullptr)
        RaiseNullReference();
    GUISettings* settings = skin->get_settings();
    const float period = settings->get_cursorFlashSpeed();
    // Time since the flash offset, wrapped into one period. With a period of 1 and an offset of
    // 10.0, a time of 10.3 gives about 0.3, the bright half, and 10.7 gives about 0.7, the dark
    // half. With a period of 2, 0.9 elapsed is a fraction of 0.45 and still bright.
    const float elapsed = std::fmod(Time::get_realtimeSinceStartup() - GUIStyle::Internal_GetCursorFlashOffset(),
                                    period);
    // The test for 0 must come first: fmod by zero yields not-a-number, and the comparison on the
    // right would then be false and hide a cursor meant to be steady.
    if (period == 0.0f || elapsed / period < 0.5f)
        return settings->get_cursorColor();
    return Color(0.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

// Null until MakeNone creates the style.
GUIStyle* GUIStyle::s_SharedEmpty = nullptr;

// --- RectOffset ------------------------------------------------------------

void RectOffset::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // A RectOffset built this way has no source style, which Finalize takes to mean that it owns
    // the record made by Init.
    Init();
}

// Builds an offset that owns its record. Init has to come before the setters, because they write
// to the native record and not to fields of this object. The parameters run left, right, top,
// bottom.
RectOffset* RectOffset::New(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    RectOffset* offset = static_cast<RectOffset*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    offset->Init();
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
    return offset;
}

// Builds a view on offsets that lie inside a style's record. Init is left out on purpose: it would
// create a record of the view's own, and the handle to it would be lost when source is stored.
RectOffset* RectOffset::New(GUIStyle* sourceStyle, void* source)
{
    RectOffset* offset = static_cast<RectOffset*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    offset->m_NativeHandle = source;
    // Marks the object as a view, so Finalize leaves the record alone. As a managed reference it
    // also keeps the style, and with it the record, reachable for as long as the view is.
    offset->m_SourceStyle = sourceStyle;
    return offset;
}

void RectOffset::Finalize()
{
    // A view into a style's record frees nothing: the record is the style's.
    if (m_SourceStyle == nullptr)
        Cleanup();
}

// The four sides are not cached in the managed object. Each getter and setter goes to the record
// behind m_NativeHandle, so writing through a view changes the style it came from at once.
int32_t RectOffset::get_left()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_left", int32_t(RectOffset*)>::Invoke(this);
}
void RectOffset::set_left(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.RectOffset::set_left", void(RectOffset*, int32_t)>::Invoke(this, value);
}
int32_t RectOffset::get_right()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_right", int32_t(RectOffset*)>::Invoke(this);
}
void RectOffset::set_right(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.RectOffset::set_right", void(RectOffset*, int32_t)>::Invoke(this, value);
}
int32_t RectOffset::get_top()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_top", int32_t(RectOffset*)>::Invoke(this);
}
void RectOffset::set_top(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.RectOffset::set_top", void(RectOffset*, int32_t)>::Invoke(this, value);
}
int32_t RectOffset::get_bottom()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_bottom", int32_t(RectOffset*)>::Invoke(this);
}
void RectOffset::set_bottom(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.RectOffset::set_bottom", void(RectOffset*, int32_t)>::Invoke(this, value);
}
// The horizontal and vertical values come from the engine as well, so they reflect the sides as
// they stand at the time of the call.
int32_t RectOffset::get_horizontal()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_horizontal", int32_t(RectOffset*)>::Invoke(this);
}
int32_t RectOffset::get_vertical()
{
    return InstanceInternalCall<"NuvraEngine.RectOffset::get_vertical", int32_t(RectOffset*)>::Invoke(this);
}

Rect RectOffset::Remove(Rect rect)
{
    Rect result;
    // Rectangles cross into the engine by reference, and the answer comes back through the last
    // argument. rect is this method's own copy, so the caller's rectangle cannot change.
    INTERNAL_CALL_Remove(this, rect, result);
    return result;
}

void RectOffset::INTERNAL_CALL_Remove(RectOffset* self, Rect& rect, Rect& result)
{
    // A static call: the offset travels as an ordinary first argument named self, whereas the
    // instance calls above pass this.
    InternalCall<"NuvraEngine.RectOffset::INTERNAL_CALL_Remove", void(RectOffset*, Rect&, Rect&)>::Invoke(self, rect,
                                                                                                      result);
}

System::String* RectOffset::ToString()
{
    // The formatter takes objects, so each number is boxed first. The lambda takes its value by
    // copy, which gives BoxValue an address that is valid for the whole call.
    auto box = [](int32_t value) { return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value); };
    // The order of the list must follow the placeholders: sides of 1, 2, 3 and 4 give "RectOffset
    // (l:1 r:2 t:3 b:4)".
    return FormatBoxed("RectOffset (l:{0} r:{1} t:{2} b:{3})",
                       {box(get_left()), box(get_right()), box(get_top()), box(get_bottom())});
}

void RectOffset::Init()
{
    InstanceInternalCall<"NuvraEngine.RectOffset::Init", void(RectOffset*)>::Invoke(this);
}

// Counterpart of Init, to be called for an owned record and not for a view, as Finalize takes care
// to do.
void RectOffset::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.RectOffset::Cleanup", void(RectOffset*)>::Invoke(this);
}

// --- GUIStyleState ---------------------------------------------------------

void GUIStyleState::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Creates a record belonging to this object; m_SourceStyle stays null, so Finalize will
    // release it.
    Init();
}

// Builds a view on one state inside a style's record, following the same ownership rule as the
// RectOffset view: no Init here and no Cleanup later.
GUIStyleState* GUIStyleState::FromStyle(GUIStyle* style, void* source)
{
    GUIStyleState* state = static_cast<GUIStyleState*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    state->m_SourceStyle = style;
    state->m_NativeHandle = source;
    // The handle must be stored before this call, which works on the state's record. The field
    // then holds a managed reference to the texture that the record already uses.
    state->m_Background = state->GetBackgroundInternal();
    return state;
}

// Differs from FromStyle only in how the background is fetched: this variant uses the call meant
// for deserialization. InternalOnAfterDeserialize uses it for the eight states.
GUIStyleState* GUIStyleState::FromDeserializedStyle(GUIStyle* style, void* source)
{
    GUIStyleState* state = static_cast<GUIStyleState*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    state->m_SourceStyle = style;
    state->m_NativeHandle = source;
    state->m_Background = state->GetBackgroundInternalFromDeserialization();
    return state;
}

void GUIStyleState::Finalize()
{
    // With a source style set, the record is part of that style and goes away with the style's own
    // Cleanup; releasing it here would free memory the style still uses.
    if (m_SourceStyle == nullptr)
        Cleanup();
}

void GUIStyleState::set_background(Texture2D* value)
{
    // The record and the managed field have to be changed together, or the engine would draw one
    // texture while the object holds another.
    SetBackgroundInternal(value);
    m_Background = value;
}

void GUIStyleState::Init()
{
    InstanceInternalCall<"NuvraEngine.GUIStyleState::Init", void(GUIStyleState*)>::Invoke(this);
}
void GUIStyleState::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.GUIStyleState::Cleanup", void(GUIStyleState*)>::Invoke(this);
}
void GUIStyleState::SetBackgroundInternal(Texture2D* value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyleState::SetBackgroundInternal", void(GUIStyleState*, Texture2D*)>::Invoke(
        this, value);
}
Texture2D* GUIStyleState::GetBackgroundInternal()
{
    return InstanceInternalCall<"NuvraEngine.GUIStyleState::GetBackgroundInternal",
                                Texture2D*(GUIStyleState*)>::Invoke(this);
}
Texture2D* GUIStyleState::GetBackgroundInternalFromDeserialization()
{
    return InstanceInternalCall<"NuvraEngine.GUIStyleState::GetBackgroundInternalFromDeserialization",
                                Texture2D*(GUIStyleState*)>::Invoke(this);
}
// The colour is passed by reference because it is a struct; the engine reads it from the caller's
// variable during the call.
void GUIStyleState::INTERNAL_set_textColor(Color& value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyleState::INTERNAL_set_textColor", void(GUIStyleState*, Color&)>::Invoke(
        this, value);
}

// --- GUIStyle --------------------------------------------------------------

void GUIStyle::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Gives the style its own record. The state and offset wrappers are not made here, and StateAt
    // fills a state field when it is first needed.
    Init();
}

// Makes a style with its own record, initialized from other. InitCopy takes the place of Init, so
// the constructor is not run; running both would create two records for one handle.
GUIStyle* GUIStyle::New(GUIStyle* other)
{
    GUIStyle* style = static_cast<GUIStyle*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    style->InitCopy(other);
    return style;
}

// There is no ownership test as in the two smaller classes, since a GUIStyle is not a view on
// another object's record.
void GUIStyle::Finalize()
{
    Cleanup();
}

// Rebuilds the members that are flagged as not serialized once the style's data has been loaded.
// The font and the backgrounds are read through the calls reserved for loading.
void GUIStyle::InternalOnAfterDeserialize()
{
    m_FontInternal = GetFontInternalDuringLoadingThread();
    // The position in this array is the index passed to GetStyleStatePtr: 0 to 3 are normal,
    // hover, active and focused, and 4 to 7 are their "on" variants. Reordering it would attach
    // wrappers to the wrong states.
    GUIStyleState** fields[] = {&m_Normal,   &m_Hover,   &m_Active,   &m_Focused,
                                &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    // Each wrapper is replaced even if one exists, so the fields match the record as it is after
    // loading.
    for (int32_t index = 0; index < 8; ++index)
        *fields[index] = GUIStyleState::FromDeserializedStyle(this, GetStyleStatePtr(index));
}

GUIStyle* GUIStyle::MakeNone()
{
    // Creates a new style at each call and replaces the shared one, so whoever wants to reuse the
    // existing style must test s_SharedEmpty first.
    s_SharedEmpty = Nuvra::Vorpex::New<GUIStyle>();
    return s_SharedEmpty;
}

GUIStyle* GUIStyle::op_Implicit(System::String* styleName)
{
    // Converting a name needs a live current skin. Without one the problem is logged and the error
    // style is returned, so the caller still receives a usable object rather than null.
    if (!NuvraEngine::Object::op_Implicit(GUISkin::s_Current))
    {
        Debug::LogError(Nuvra::Vorpex::NewString("Unable to use a named GUIStyle without a current skin. Most likely "
                                                 "you need to move your GUIStyle initialization code to OnGUI"));
        return GUISkin::get_error();
    }
    // An unknown name also ends in the error style, together with a warning from GetStyle, while a
    // null name raises in FindStyle.
    return GUISkin::s_Current->GetStyle(styleName);
}

System::String* GUIStyle::ToString()
{
    // The name is already a managed object and needs no boxing, unlike the numbers in RectOffset's
    // version.
    return FormatBoxed("GUIStyle '{0}'", {get_name()});
}

// Creates the wrapper for a state on first use and returns the same one afterwards. The field and
// the index must belong together, with the numbering used in InternalOnAfterDeserialize; a
// mismatched pair would cache the wrong state under that field.
GUIStyleState* GUIStyle::StateAt(GUIStyleState*& field, int32_t index)
{
    if (field == nullptr)
        field = GUIStyleState::FromStyle(this, GetStyleStatePtr(index));
    return field;
}

// Creates a view on one of the style's offsets and stores it in the caller's field. Unlike StateAt
// it has no null test and replaces what the field held, so a caller that wants to keep an existing
// wrapper must check first.
RectOffset* GUIStyle::MakeOffset(RectOffset*& field, int32_t index)
{
    field = RectOffset::New(this, GetRectOffsetPtr(index));
    return field;
}

// Hands the record behind value to the engine for the state at index. The wrapper cached in this
// style's field is not replaced here.
void GUIStyle::AssignState(int32_t index, GUIStyleState* value)
{
    // Tested up front because the handle is read from value just below.
    if (value == nullptr)
        RaiseNullReference();
    AssignStyleState(index, value->m_NativeHandle);
}

// The same pattern as AssignState, for the offsets, which have an index range of their own.
void GUIStyle::AssignOffset(int32_t index, RectOffset* value)
{
    if (value == nullptr)
        RaiseNullReference();
    AssignRectOffset(index, value->m_NativeHandle);
}

// Internal calls on the record, one per property.
#define NUVRA_STYLE_PROPERTY(Type, name)                                                                           \
    Type GUIStyle::get_##name()                                                                                   \
    {                                                                                                              \
        return InstanceInternalCall<"NuvraEngine.GUIStyle::get_" #name, Type(GUIStyle*)>::Invoke(this);           \
    }                                                                                                              \
    void GUIStyle::set_##name(Type value)                                                                         \
    {                                                                                                              \
        InstanceInternalCall<"NuvraEngine.GUIStyle::set_" #name, void(GUIStyle*, Type)>::Invoke(this, value);     \
    }
// Each line defines a getter and a setter whose C++ names and internal call names come from the
// same word: alignment yields get_alignment and the call "NuvraEngine.GUIStyle::get_alignment".
// Renaming a property therefore changes the name of the engine call too. The type must fit the
// engine's side as well, since it forms the call's signature.
NUVRA_STYLE_PROPERTY(System::String*, name)
NUVRA_STYLE_PROPERTY(ImagePosition, imagePosition)
NUVRA_STYLE_PROPERTY(TextAnchor, alignment)
NUVRA_STYLE_PROPERTY(bool, wordWrap)
NUVRA_STYLE_PROPERTY(TextClipping, clipping)
NUVRA_STYLE_PROPERTY(float, fixedWidth)
NUVRA_STYLE_PROPERTY(float, fixedHeight)
NUVRA_STYLE_PROPERTY(bool, stretchWidth)
NUVRA_STYLE_PROPERTY(bool, stretchHeight)
NUVRA_STYLE_PROPERTY(int32_t, fontSize)
NUVRA_STYLE_PROPERTY(FontStyle, fontStyle)
NUVRA_STYLE_PROPERTY(bool, richText)
#undef NUVRA_STYLE_PROPERTY

Vector2 GUIStyle::get_contentOffset()
{
    // Vectors do not fit the macro above, because these calls return them through a reference
    // instead of as a result. The local variable receives the value and is then returned by copy.
    Vector2 value;
    INTERNAL_get_contentOffset(value);
    return value;
}
void GUIStyle::set_contentOffset(Vector2 value)
{
    // Binds the reference to this method's own copy of the argument, so the caller's vector is out
    // of reach.
    INTERNAL_set_contentOffset(value);
}
Vector2 GUIStyle::get_Internal_clipOffset()
{
    Vector2 value;
    INTERNAL_get_Internal_clipOffset(value);
    return value;
}
void GUIStyle::set_Internal_clipOffset(Vector2 value)
{
    INTERNAL_set_Internal_clipOffset(value);
}

void GUIStyle::set_font(Font* value)
{
    // The record is what the engine draws with, and the field holds the managed reference; both
    // must name the same font. InternalOnAfterDeserialize restores the field after loading.
    SetFontInternal(value);
    m_FontInternal = value;
}

float GUIStyle::get_lineHeight()
{
    // Rounded to a whole number, so line heights can be added up without fractions building up.
    return Mathf::Round(Internal_GetLineHeight(m_NativeHandle));
}

bool GUIStyle::get_heightDependsOnWidth()
{
    // Width matters only if text can wrap. A fixed height other than 0 settles the height
    // outright, without word wrap a narrower box adds no lines, and an image-only style shows no
    // text to wrap. With fixedHeight 0, word wrap on and another image position the result is
    // true.
    return get_fixedHeight() == 0.0f && get_wordWrap() && static_cast<int32_t>(get_imagePosition()) != kImageOnly;
}

// Packs the separate arguments into one struct and passes it to the two-argument overload, which
// makes the engine call. The flag-taking Draw overloads all go through here.
void GUIStyle::Internal_Draw(void* target, Rect position, GUIContent* content, bool isHover, bool isActive, bool on,
                             bool hasKeyboardFocus)
{
    Internal_DrawArguments arguments;
    arguments.target = target;
    arguments.position = position;
    // The flags are stored as the numbers 1 and 0 instead of bool, which fixes their form for the
    // engine.
    arguments.isHover = isHover ? 1 : 0;
    arguments.isActive = isActive ? 1 : 0;
    arguments.on = on ? 1 : 0;
    arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
    Internal_Draw(content, arguments);
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // With no content given, the style is drawn with GUIContent's none object, so the engine still
    // receives a content argument.
    Internal_Draw(m_NativeHandle, position, GUIContent::get_none(), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, System::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // Text and images are wrapped in a GUIContent first, so that one engine call serves each kind
    // of content.
    Internal_Draw(m_NativeHandle, position, GUIContent::Temporary(text), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_Draw(m_NativeHandle, position, GUIContent::Temporary(image), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_Draw(m_NativeHandle, position, content, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // A null content is reported and nothing is drawn; the caller gets no exception and must look
    // to the log.
    if (content == nullptr)
    {
        Debug::LogError(Nuvra::Vorpex::NewString("Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    // Here the engine receives the control's ID in place of the hover, active and focus flags;
    // only the on state is still passed explicitly.
    INTERNAL_CALL_Internal_Draw2(m_NativeHandle, position, content, controlID, on);
}

// The third parameter has no name and is ignored: the cursor's look depends on the skin, the time
// and the character index, not on a control ID.
void GUIStyle::DrawCursor(Rect position, GUIContent* content, int32_t, int32_t character)
{
    Event* current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    // Other event types, such as layout or input, leave without drawing. Returning before
    // BlinkingCursorColor also means that a current skin is needed only while repainting.
    if (current->get_type() != EventType::Repaint)
        return;
    Color cursorColor = BlinkingCursorColor();
    INTERNAL_CALL_Internal_DrawCursor(m_NativeHandle, position, content, character, cursorColor);
}

// Draws the content together with a selection between two character positions. The positions are
// passed on in the order given, with no sorting or clamping here.
void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID,
                                     int32_t firstSelectedCharacter, int32_t lastSelectedCharacter,
                                     bool drawSelectionAsComposition)
{
    Event* current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    // Has to run before s_Current is used further down, since it raises if the skin or its
    // settings are missing. It also supplies the cursor colour, which is fully transparent in the
    // dark half of the blink.
    const Color cursorColor = BlinkingCursorColor();
    Internal_DrawWithTextSelectionArguments arguments;
    arguments.target = m_NativeHandle;
    arguments.position = position;
    arguments.firstPos = firstSelectedCharacter;
    arguments.lastPos = lastSelectedCharacter;
    arguments.cursorColor = cursorColor;
    arguments.selectionColor = GUISkin::s_Current->get_settings()->get_selectionColor();
    // Hover, active and focus are worked out here instead of being passed in: the mouse must be
    // inside position, and controlID must equal the hot control or the keyboard control. A control
    // with ID 7 counts as active while the hot control is 7.
    arguments.isHover = position.Contains(current->get_mousePosition()) ? 1 : 0;
    arguments.isActive = controlID == GUIUtility::get_hotControl() ? 1 : 0;
    // The "on" look is not offered for text with a selection, so the flag is fixed at 0.
    arguments.on = 0;
    arguments.hasKeyboardFocus = controlID == GUIUtility::get_keyboardControl() ? 1 : 0;
    arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
    Internal_DrawWithTextSelection(content, arguments);
}

// Maps a character index to a point; GetCursorStringIndex goes the other way. Both need the same
// position and content, or the two answers will not correspond.
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 value;
    INTERNAL_CALL_Internal_GetCursorPixelPosition(m_NativeHandle, position, content, cursorStringIndex, value);
    return value;
}

int32_t GUIStyle::GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition)
{
    return INTERNAL_CALL_Internal_GetCursorStringIndex(m_NativeHandle, position, content, cursorPixelPosition);
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(System::String* text, float width)
{
    return Internal_GetNumCharactersThatFitWithinWidth(m_NativeHandle, text, width);
}

Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    // The engine writes the size into result, as do the other measuring calls that yield a vector.
    Vector2 result;
    Internal_CalcSize(m_NativeHandle, content, result);
    return result;
}

Vector2 GUIStyle::CalcSizeWithConstraints(GUIContent* content, Vector2 constraints)
{
    Vector2 result;
    INTERNAL_CALL_Internal_CalcSizeWithConstraints(m_NativeHandle, content, constraints, result);
    return result;
}

// Turns the size of the bare content into the size of the whole control. Width and height are
// decided separately, so a style may fix one and let the other follow the content.
Vector2 GUIStyle::CalcSizeWithPadding(Vector2 contentSize)
{
    RectOffset* padding = get_padding();
    const float fixedWidth = get_fixedWidth();
    const float fixedHeight = get_fixedHeight();
    // A fixed width other than 0 replaces the computed one entirely, padding included. Otherwise
    // the padding is added and the sum rounded up: content 50.2 wide with 4 on each side gives
    // 58.2 and so 59, while a fixed width of 100 gives 100. Rounding up rather than to nearest
    // keeps the content from being cut off.
    const float width = fixedWidth != 0.0f ? fixedWidth
                                           : std::ceil(contentSize.x + static_cast<float>(padding->get_left()) +
                                                       static_cast<float>(padding->get_right()));
    const float height = fixedHeight != 0.0f ? fixedHeight
                                             : std::ceil(contentSize.y + static_cast<float>(padding->get_top()) +
                                                         static_cast<float>(padding->get_bottom()));
    return Vector2(width, height);
}

float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return Internal_CalcHeight(m_NativeHandle, content, width);
}

// Both results come back through the reference parameters, which the caller must supply as
// variables.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    Internal_CalcMinMaxWidth(m_NativeHandle, content, minWidth, maxWidth);
}

void GUIStyle::Init()
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::Init", void(GUIStyle*)>::Invoke(this);
}
// Here other is the source and this object the destination; New calls it on a freshly allocated
// style that has no record yet.
void GUIStyle::InitCopy(GUIStyle* other)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::InitCopy", void(GUIStyle*, GUIStyle*)>::Invoke(this, other);
}
void GUIStyle::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::Cleanup", void(GUIStyle*)>::Invoke(this);
}
// Returns the address of a state inside this style's record. The memory belongs to the style,
// which is why the wrappers built on it also store the style itself.
void* GUIStyle::GetStyleStatePtr(int32_t index)
{
    return InstanceInternalCall<"NuvraEngine.GUIStyle::GetStyleStatePtr", void*(GUIStyle*, int32_t)>::Invoke(this,
                                                                                                        index);
}
void GUIStyle::AssignStyleState(int32_t index, void* source)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::AssignStyleState", void(GUIStyle*, int32_t, void*)>::Invoke(
        this, index, source);
}
// Works like GetStyleStatePtr but for offsets. The index counts separately, so the same number
// means something different in the two calls.
void* GUIStyle::GetRectOffsetPtr(int32_t index)
{
    return InstanceInternalCall<"NuvraEngine.GUIStyle::GetRectOffsetPtr", void*(GUIStyle*, int32_t)>::Invoke(this,
                                                                                                        index);
}
void GUIStyle::AssignRectOffset(int32_t index, void* source)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::AssignRectOffset", void(GUIStyle*, int32_t, void*)>::Invoke(
        this, index, source);
}
void GUIStyle::INTERNAL_get_contentOffset(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::INTERNAL_get_contentOffset", void(GUIStyle*, Vector2&)>::Invoke(this,
                                                                                                           value);
}
void GUIStyle::INTERNAL_set_contentOffset(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::INTERNAL_set_contentOffset", void(GUIStyle*, Vector2&)>::Invoke(this,
                                                                                                           value);
}
void GUIStyle::INTERNAL_get_Internal_clipOffset(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", void(GUIStyle*, Vector2&)>::Invoke(
        this, value);
}
void GUIStyle::INTERNAL_set_Internal_clipOffset(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", void(GUIStyle*, Vector2&)>::Invoke(
        this, value);
}
void GUIStyle::SetFontInternal(Font* value)
{
    InstanceInternalCall<"NuvraEngine.GUIStyle::SetFontInternal", void(GUIStyle*, Font*)>::Invoke(this, value);
}
Font* GUIStyle::GetFontInternal()
{
    return InstanceInternalCall<"NuvraEngine.GUIStyle::GetFontInternal", Font*(GUIStyle*)>::Invoke(this);
}
// Separate from GetFontInternal because deserialization may run on the loading thread;
// InternalOnAfterDeserialize uses this one.
Font* GUIStyle::GetFontInternalDuringLoadingThread()
{
    return InstanceInternalCall<"NuvraEngine.GUIStyle::GetFontInternalDuringLoadingThread", Font*(GUIStyle*)>::Invoke(
        this);
}
// Static, as it sets one font for the whole GUI module and not for a style. GUISkin calls it when
// a skin becomes current or when the current skin's font changes.
void GUIStyle::SetDefaultFont(Font* font)
{
    InternalCall<"NuvraEngine.GUIStyle::SetDefaultFont", void(Font*)>::Invoke(font);
}
// Like the other static calls with a target parameter, it takes the record's handle and not the
// managed style, so the caller must pass the m_NativeHandle of a style that is still alive.
float GUIStyle::Internal_GetLineHeight(void* target)
{
    return InternalCall<"NuvraEngine.GUIStyle::Internal_GetLineHeight", float(void*)>::Invoke(target);
}
// The end point of the flag-taking Draw overloads. The style is not a parameter of its own; its
// handle travels in arguments.target.
void GUIStyle::Internal_Draw(GUIContent* content, Internal_DrawArguments& arguments)
{
    InternalCall<"NuvraEngine.GUIStyle::Internal_Draw", void(GUIContent*, Internal_DrawArguments&)>::Invoke(content,
                                                                                                       arguments);
}
void GUIStyle::INTERNAL_CALL_Internal_Draw2(void* style, Rect& position, GUIContent* content, int32_t controlID,
                                            bool on)
{
    InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
                 void(void*, Rect&, GUIContent*, int32_t, bool)>::Invoke(style, position, content, controlID, on);
}
void GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel(void* style, Rect& position, GUIContent* content,
                                                      int32_t controlID, bool on)
{
    InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel",
                 void(void*, Rect&, GUIContent*, int32_t, bool)>::Invoke(style, position, content, controlID, on);
}
// The point in time from which the blink is counted. BlinkingCursorColor subtracts it from the
// real time since startup, so the bright half begins at this moment.
float GUIStyle::Internal_GetCursorFlashOffset()
{
    return InternalCall<"NuvraEngine.GUIStyle::Internal_GetCursorFlashOffset", float()>::Invoke();
}
void GUIStyle::INTERNAL_CALL_Internal_DrawCursor(void* target, Rect& position, GUIContent* content, int32_t pos,
                                                 Color& cursorColor)
{
    InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
                 void(void*, Rect&, GUIContent*, int32_t, Color&)>::Invoke(target, position, content, pos,
                                                                           cursorColor);
}
// The handle travels inside arguments here too, so target must be filled in before the call.
void GUIStyle::Internal_DrawWithTextSelection(GUIContent* content, Internal_DrawWithTextSelectionArguments& arguments)
{
    InternalCall<"NuvraEngine.GUIStyle::Internal_DrawWithTextSelection",
                 void(GUIContent*, Internal_DrawWithTextSelectionArguments&)>::Invoke(content, arguments);
}
void GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, Rect& position, GUIContent* content,
                                                             int32_t cursorStringIndex, Vector2& value)
{
    InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                 void(void*, Rect&, GUIContent*, int32_t, Vector2&)>::Invoke(target, position, content,
                                                                             cursorStringIndex, value);
}
int32_t GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex(void* target, Rect& position, GUIContent* content,
                                                              Vector2& cursorPixelPosition)
{
    return InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
                        int32_t(void*, Rect&, GUIContent*, Vector2&)>::Invoke(target, position, content,
                                                                              cursorPixelPosition);
}
int32_t GUIStyle::Internal_GetNumCharactersThatFitWithinWidth(void* target, System::String* text, float width)
{
    return InternalCall<"NuvraEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
                        int32_t(void*, System::String*, float)>::Invoke(target, text, width);
}
void GUIStyle::Internal_CalcSize(void* target, GUIContent* content, Vector2& result)
{
    InternalCall<"NuvraEngine.GUIStyle::Internal_CalcSize", void(void*, GUIContent*, Vector2&)>::Invoke(
        target, content, result);
}
// The limit is called maxSize here and constraints in the public method; it is an input, while
// result receives the answer.
void GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* target, GUIContent* content, Vector2& maxSize,
                                                              Vector2& result)
{
    InternalCall<"NuvraEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
                 void(void*, GUIContent*, Vector2&, Vector2&)>::Invoke(target, content, maxSize, result);
}
float GUIStyle::Internal_CalcHeight(void* target, GUIContent* content, float width)
{
    return InternalCall<"NuvraEngine.GUIStyle::Internal_CalcHeight", float(void*, GUIContent*, float)>::Invoke(
        target, content, width);
}
void GUIStyle::Internal_CalcMinMaxWidth(void* target, GUIContent* content, float& minWidth, float& maxWidth)
{
    InternalCall<"NuvraEngine.GUIStyle::Internal_CalcMinMaxWidth", void(void*, GUIContent*, float&, float&)>::Invoke(
        target, content, minWidth, maxWidth);
}

// This struct and the next are passed to the engine by reference, so both sides read the same
// memory. Adding, removing or reordering a field, or changing a flag's type, has to be matched on
// the engine's side as well as in the field list here.
VORPEX_BEGIN_VALUE_TYPE(Internal_DrawArguments, "NuvraEngine", "Internal_DrawArguments", kEngineImageName,
                        kTypeAttributeSealed)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(isHover, kFieldPublic)
    VORPEX_FIELD(isActive, kFieldPublic)
    VORPEX_FIELD(on, kFieldPublic)
    VORPEX_FIELD(hasKeyboardFocus, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Internal_DrawWithTextSelectionArguments, "NuvraEngine",
                        "Internal_DrawWithTextSelectionArguments", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(firstPos, kFieldPublic)
    VORPEX_FIELD(lastPos, kFieldPublic)
    VORPEX_FIELD(cursorColor, kFieldPublic)
    VORPEX_FIELD(selectionColor, kFieldPublic)
    VORPEX_FIELD(isHover, kFieldPublic)
    VORPEX_FIELD(isActive, kFieldPublic)
    VORPEX_FIELD(on, kFieldPublic)
    VORPEX_FIELD(hasKeyboardFocus, kFieldPublic)
    VORPEX_FIELD(drawSelectionAsComposition, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(RectOffset, "NuvraEngine", "RectOffset", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_SourceStyle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_left)
    VORPEX_METHOD(set_left)
    VORPEX_METHOD(get_right)
    VORPEX_METHOD(set_right)
    VORPEX_METHOD(get_top)
    VORPEX_METHOD(set_top)
    VORPEX_METHOD(get_bottom)
    VORPEX_METHOD(set_bottom)
    VORPEX_METHOD(get_horizontal)
    VORPEX_METHOD(get_vertical)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIStyleState, "NuvraEngine", "GUIStyleState", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_SourceStyle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Background, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_background)
    VORPEX_METHOD(set_background)
    VORPEX_METHOD(set_textColor)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIStyle, "NuvraEngine", "GUIStyle", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Normal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Hover, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Active, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Focused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_OnNormal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_OnHover, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_OnActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_OnFocused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Border, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Padding, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Margin, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Overflow, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_FontInternal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(InternalOnAfterDeserialize)
    VORPEX_METHOD(get_none)
    VORPEX_METHOD(ToString)
    VORPEX_METHOD(get_normal)
    VORPEX_METHOD(set_normal)
    VORPEX_METHOD(get_name)
    VORPEX_METHOD(set_name)
    VORPEX_METHOD(get_lineHeight)
    VORPEX_METHOD(get_font)
    VORPEX_METHOD(set_font)
VORPEX_END_CLASS()

void RegisterGUIStyleApiClasses()
{
    // The first three types are requested through ClassOf, because they have no VorpexClass of
    // their own to call as the structs and classes below do.
    Nuvra::Vorpex::ClassOf<ImagePosition>();
    Nuvra::Vorpex::ClassOf<TextAnchor>();
    Nuvra::Vorpex::ClassOf<TextClipping>();
    Internal_DrawArguments::VorpexClass();
    Internal_DrawWithTextSelectionArguments::VorpexClass();
    // These three classes keep their handle and wrapper fields out of serialization, as their
    // blocks above show: a native address has no meaning in a later run, so the fields are filled
    // again after loading.
    RectOffset::VorpexClass();
    GUIStyleState::VorpexClass();
    GUIStyle::VorpexClass();
}
} // namespace NuvraEngine
