/*
 * Keeps a GUI skin's styles findable by name: the built-in style fields and the custom array are
 * flattened into two parallel lists, folded names and styles, which FindStyle scans. Setters end
 * in Apply, which rebuilds both lists from scratch, and a lookup made before the first build
 * triggers one itself. GetStyle turns a miss into a warning and a shared error style. MakeCurrent
 * publishes a skin through the static s_Current, which GUIStyle reads for named styles and for the
 * cursor and selection colours. The closing blocks describe the classes to the runtime.
 */
#include "ScriptingAPI/GUI/GUISkin.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/Text/Font.h"

#include <cmath>
#include <cwctype>
#include <string>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InternalCall;
using StyleList = System::Collections::Generic::List<GUIStyle*>;
using NameList = System::Collections::Generic::List<System::String*>;

// The built-in styles' names; the scrollbar parts are the scrollbar's name
// with a suffix ("thumb", "leftbutton", "rightbutton", "upbutton",
// "downbutton"), which is how a scrollbar finds its parts.
constexpr const char* kBuiltinStyleNames[GUISkin::kBuiltinStyleCount] = {
    "box",
    "button",
    "toggle",
    "label",
    "window",
    "textfield",
    "textarea",
    "horizontalslider",
    "horizontalsliderthumb",
    "verticalslider",
    "verticalsliderthumb",
    "horizontalscrollbar",
    "horizontalscrollbarthumb",
    "horizontalscrollbarleftbutton",
    "horizontalscrollbarrightbutton",
    "verticalscrollbar",
    "verticalscrollbarthumb",
    "verticalscrollbarupbutton",
    "verticalscrollbardownbutton",
    "scrollview",
};

// The style fields in the order their names above run.
GUIStyle** BuiltinStyleFields(GUISkin& skin, int index)
{
    // Holds the addresses of the skin's own members, so a caller can both read and replace a style
    // through the result. The order must match kBuiltinStyleNames entry for entry, not the
    // declaration order in the class: the window style is at index 4 here but is declared after
    // the text area. Index 8, for example, pairs "horizontalsliderthumb" with
    // m_HorizontalSliderThumb.
    GUIStyle** fields[GUISkin::kBuiltinStyleCount] = {&skin.m_Box,
                                                      &skin.m_Button,
                                                      &skin.m_Toggle,
                                                      &skin.m_Label,
                                                      &skin.m_Window,
                                                      &skin.m_TextField,
                                                      &skin.m_TextArea,
                                                      &skin.m_HorizontalSlider,
                                                      &skin.m_HorizontalSliderThumb,
                                                      &skin.m_VerticalSlider,
                                                      &skin.m_VerticalSliderThumb,
                                                      &skin.m_HorizontalScrollbar,
                                                      &skin.m_HorizontalScrollbarThumb,
                                                      &skin.m_HorizontalScrollbarLeftButton,
                                                      &skin.m_HorizontalScrollbarRightButton,
                                                      &skin.m_VerticalScrollbar,
                                                      &skin.m_VerticalScrollbarThumb,
                                                      &skin.m_VerticalScrollbarUpButton,
                                                      &skin.m_VerticalScrollbarDownButton,
                                                      &skin.m_ScrollView};
    // There is no range check: index must lie in 0 to kBuiltinStyleCount - 1, as the loops in
    // BuildStyleCache ensure. The result points into the skin, not into the local array, so it
    // stays valid after the return.
    return fields[index];
}

// The cache compares names ordinally without letter case: keys are kept
// folded to upper case, code unit by code unit.
System::String* FoldCase(System::String* name)
{
    std::u16string folded(name->GetChars(), static_cast<size_t>(name->GetLength()));
    // One code unit replaces one, so the length does not change: "Button" becomes "BUTTON". Stored
    // keys and searched names must both pass through here, or SameText would miss.
    for (char16_t& c : folded)
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
    return Nuvra::Vorpex::NewStringFromUtf16(folded.data(), folded.size());
}

// An exact comparison of code units; letter case is ignored only because the callers pass strings
// already folded by FoldCase. Neither argument may be null.
bool SameText(System::String* a, System::String* b)
{
    if (a->GetLength() != b->GetLength())
        return false;
    return std::char_traits<char16_t>::compare(a->GetChars(), b->GetChars(), static_cast<size_t>(a->GetLength())) ==
           0;
}

// Raised for a null style name, whether it comes from a lookup or from a custom style met while
// the cache is built.
[[noreturn]] void RaiseNullKey()
{
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), "key");
}
} // namespace

// Created by the first get_error and shared by all skins, since it is static.
GUIStyle* GUISkin::s_Error = nullptr;
// Static, so one callback serves every skin. Null means there is no listener, and MakeCurrent
// skips the call.
GUISkin::SkinChangedCallback* GUISkin::m_SkinChanged = nullptr;
GUISkin* GUISkin::s_Current = nullptr;

// --- GUISettings -----------------------------------------------------------

void GUISettings::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_CursorFlashSpeed = -1.0f;
    m_SelectionColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
}

float GUISettings::get_cursorFlashSpeed()
{
    // Not a number fails the test too and takes the default.
    if (m_CursorFlashSpeed >= 0.0f)
        return m_CursorFlashSpeed;
    // The constructor's -1 ends up here. A stored 0 does not: it is returned above, and
    // BlinkingCursorColor takes it as a cursor that never goes dark.
    return Internal_GetCursorFlashSpeed();
}

float GUISettings::Internal_GetCursorFlashSpeed()
{
    return InternalCall<"NuvraEngine.GUISettings::Internal_GetCursorFlashSpeed", float()>::Invoke();
}

// --- GUISkin ---------------------------------------------------------------

void GUISkin::SkinChangedCallback::Invoke()
{
    // The callback has no parameters, hence the null argument array.
    DynamicInvoke(nullptr);
}

void GUISkin::ManagedConstructor()
{
    m_Settings = Nuvra::Vorpex::New<GUISettings>();
    ScriptableObject::ManagedConstructor();
    // The single slot holds no style yet, and BuildStyleCache skips null entries, so a new skin
    // starts with its built-in styles alone. The cache itself waits for OnEnable, a setter or the
    // first lookup.
    m_CustomStyles = Nuvra::Vorpex::NewArray<GUIStyle*>(1);
}

void GUISkin::set_font(Font* value)
{
    m_Font = value;
    // Another skin's font must not become the default, so a skin that is not current just stores
    // it, and MakeCurrent hands it over later.
    if (Object::CompareEngineObjects(s_Current, this))
        GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

// The shared body of the built-in style setters; taking the field by reference lets one method
// serve all twenty. Setting null does not leave a null behind, because the rebuild in Apply puts a
// fresh GUIStyle in the field. The rebuild also renames the given style after its slot.
void GUISkin::SetStyle(GUIStyle*& field, GUIStyle* value)
{
    field = value;
    Apply();
}

// The array is kept by reference, not copied. Null is accepted: Apply logs it and the cache then
// holds the built-in styles alone.
void GUISkin::set_customStyles(System::ArrayOf<GUIStyle*>* value)
{
    m_CustomStyles = value;
    Apply();
}

GUIStyle* GUISkin::get_error()
{
    if (s_Error == nullptr)
        s_Error = Nuvra::Vorpex::New<GUIStyle>();
    return s_Error;
}

// Run by OnEnable and by the setters. Replacing an element of the custom array or renaming a style
// in place does not reach the cache until this is called again.
void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        Debug::Log(Nuvra::Vorpex::NewString("custom styles is null"));
    BuildStyleCache();
}

// Adds or replaces one entry. The lists are parallel, with m_StyleNames[i] naming m_Styles[i], so
// they must grow together.
void GUISkin::CacheStyle(System::String* name, GUIStyle* style)
{
    System::String* key = FoldCase(name);
    for (int32_t i = 0; i < m_StyleNames->GetCount(); ++i)
        if (SameText((*m_StyleNames)[i], key))
        {
            (*m_Styles)[i] = style;
            // An existing key keeps its position and takes the new style, so keys stay unique and
            // the last style cached under a name wins.
            return;
        }
    m_StyleNames->Add(key);
    m_Styles->Add(style);
}

void GUISkin::BuildStyleCache()
{
    for (int i = 0; i < kBuiltinStyleCount; ++i)
    {
        // Empty slots are filled before anything is cached, so the second loop can use each style
        // without a null test.
        GUIStyle** field = BuiltinStyleFields(*this, i);
        if (*field == nullptr)
            *field = Nuvra::Vorpex::New<GUIStyle>();
    }
    // New lists replace the old ones instead of clearing them, so a list handed out earlier by
    // GetCachedStyles keeps its former content.
    m_StyleNames = Nuvra::Vorpex::New<NameList>();
    m_Styles = Nuvra::Vorpex::New<StyleList>();
    for (int i = 0; i < kBuiltinStyleCount; ++i)
    {
        GUIStyle* style = *BuiltinStyleFields(*this, i);
        System::String* name = Nuvra::Vorpex::NewString(kBuiltinStyleNames[i]);
        // The cache gets the folded key, while the style itself is given the table's lower-case
        // spelling. A style placed in two slots is found under both names but ends up carrying the
        // later slot's name.
        CacheStyle(name, style);
        style->set_name(name);
    }
    // Custom styles come after the built-in ones so that they can override them: one named
    // "Button" replaces the cached style at index 1, although get_button still returns the
    // m_Button field.
    if (m_CustomStyles != nullptr)
        for (int32_t i = 0; i < m_CustomStyles->GetLength(); ++i)
        {
            GUIStyle* style = (*m_CustomStyles)[i];
            if (style == nullptr)
                continue;
            System::String* name = style->get_name();
            if (name == nullptr)
                RaiseNullKey();
            CacheStyle(name, style);
        }
    // The shared error style gets its look here, at each build. If get_error runs before the first
    // build, it returns a plain style without the red text.
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color::get_red());
}

GUIStyle* GUISkin::FindStyle(System::String* styleName)
{
    if (!Object::op_Implicit(this))
    {
        Debug::LogError(Nuvra::Vorpex::NewString("GUISkin is NULL"));
        return nullptr;
    }
    // Both lists are created together, so testing one is enough. The build has to precede the scan
    // below, which reads them without a null test.
    if (m_Styles == nullptr)
        BuildStyleCache();
    if (styleName == nullptr)
        RaiseNullKey();
    System::String* key = FoldCase(styleName);
    for (int32_t i = 0; i < m_StyleNames->GetCount(); ++i)
        if (SameText((*m_StyleNames)[i], key))
            return (*m_Styles)[i];
    return nullptr;
}

GUIStyle* GUISkin::GetStyle(System::String* styleName)
{
    if (GUIStyle* style = FindStyle(styleName))
        return style;
    // The event is needed only for the warning's text: a name that is found works without one,
    // while a miss with no current event raises.
    Event* current = Event::get_current();
    if (current == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    const int32_t type = static_cast<int32_t>(current->get_type());
    // The UTF-8 temporaries live until the whole expression ends, so their c_str() pointers stay
    // valid while the message is joined. The number at the end is the current event's type.
    const std::string message = std::string("Unable to find style '") +
                                Nuvra::Vorpex::StringToUtf8(styleName).c_str() + "' in skin '" +
                                Nuvra::Vorpex::StringToUtf8(get_name()).c_str() + "' " + std::to_string(type);
    Debug::LogWarning(Nuvra::Vorpex::NewString(message.c_str()));
    return get_error();
}

void GUISkin::MakeCurrent()
{
    // The skin and its font are in place before the callback runs, so listeners already see the
    // new state.
    s_Current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (m_SkinChanged != nullptr)
        m_SkinChanged->Invoke();
}

// Hands out the cache's own list, so adding or removing entries through it would break the pairing
// with m_StyleNames.
System::Collections::Generic::List<GUIStyle*>* GUISkin::GetCachedStyles()
{
    if (m_Styles == nullptr)
        BuildStyleCache();
    return m_Styles;
}

// In the skin's block further down, the two cache lists are flagged as not serialized, because
// they can be rebuilt from the serialized styles. A new private field that must persist in the
// asset needs SerializeField, as its neighbours have.
VORPEX_BEGIN_CLASS(GUISettings, "NuvraEngine", "GUISettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
    VORPEX_FIELD(m_DoubleClickSelectsWord, kFieldPrivate)
    VORPEX_FIELD(m_TripleClickSelectsLine, kFieldPrivate)
    VORPEX_FIELD(m_CursorColor, kFieldPrivate)
    VORPEX_FIELD(m_CursorFlashSpeed, kFieldPrivate)
    VORPEX_FIELD(m_SelectionColor, kFieldPrivate)
    VORPEX_METHOD(get_doubleClickSelectsWord)
    VORPEX_METHOD(get_tripleClickSelectsLine)
    VORPEX_METHOD(get_cursorColor)
    VORPEX_METHOD(get_selectionColor)
    VORPEX_METHOD(get_cursorFlashSpeed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUISkin::SkinChangedCallback, "NuvraEngine", "SkinChangedCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(GUISkin)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUISkin, "NuvraEngine", "GUISkin", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Font, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Box, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Button, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Toggle, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Label, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_TextField, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_TextArea, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Window, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalSlider, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalSliderThumb, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalSlider, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalSliderThumb, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalScrollbar, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalScrollbarThumb, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalScrollbarLeftButton, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_HorizontalScrollbarRightButton, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalScrollbar, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalScrollbarThumb, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalScrollbarUpButton, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_VerticalScrollbarDownButton, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_ScrollView, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_CustomStyles, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_Settings, kFieldPrivate, NuvraEngine::SerializeField)
    VORPEX_FIELD(m_StyleNames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_Styles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(get_font)
    VORPEX_METHOD(set_font)
    VORPEX_METHOD(get_customStyles)
    VORPEX_METHOD(set_customStyles)
    VORPEX_METHOD(get_settings)
    VORPEX_METHOD(get_error)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(FindStyle)
    VORPEX_METHOD(GetStyle)
    VORPEX_METHOD(MakeCurrent)
VORPEX_END_CLASS()

void RegisterGUISkinApiClasses()
{
    GUISettings::VorpexClass();
    GUISkin::SkinChangedCallback::VorpexClass();
    GUISkin::VorpexClass();
    // The array and list types have no block above, but the skin's fields use them, so they are
    // requested here too.
    System::ArrayOf<GUIStyle*>::VorpexClass();
    System::Collections::Generic::List<GUIStyle*>::VorpexClass();
    System::Collections::Generic::List<System::String*>::VorpexClass();
}
} // namespace NuvraEngine
