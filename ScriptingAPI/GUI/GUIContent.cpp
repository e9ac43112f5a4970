/*
 * Makes the contents that controls show, in two ways. New allocates an object the caller may keep,
 * while Temporary hands out a shared object that the next call refills and ResetTemporaries
 * empties. The shared objects are made together on first use, and each entry point here that
 * touches them checks for that first.
 */
#include "ScriptingAPI/GUI/GUIContent.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
GUIContent* GUIContent::s_TempText = nullptr;
GUIContent* GUIContent::s_TempImage = nullptr;
GUIContent* GUIContent::s_TempTextImage = nullptr;
GUIContent* GUIContent::s_None = nullptr;
System::String* GUIContent::s_EmptyTooltip = nullptr;

// s_None is assigned last because it doubles as the ready flag: once it is non-null, the other
// statics are set too. Building it through New is fine at this point, since New reads none of the
// statics.
void GUIContent::MakeStatics()
{
    s_EmptyTooltip = Nuvra::Vorpex::NewString("");
    s_TempText = Nuvra::Vorpex::New<GUIContent>();
    s_TempImage = Nuvra::Vorpex::New<GUIContent>();
    s_TempTextImage = Nuvra::Vorpex::New<GUIContent>();
    s_None = GUIContent::New(Nuvra::Vorpex::NewString(""));
}

namespace
{
void EnsureStatics()
{
    if (GUIContent::s_None == nullptr)
        GUIContent::MakeStatics();
}
} // namespace

// Text and tooltip start as empty strings, not null, so a New overload that sets only the image
// still leaves a readable text.
void GUIContent::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Text = Nuvra::Vorpex::NewString("");
    m_Tooltip = Nuvra::Vorpex::NewString("");
    m_Image = nullptr;
}

GUIContent* GUIContent::New(System::String* text)
{
    GUIContent* content = Nuvra::Vorpex::New<GUIContent>();
    content->m_Text = text;
    return content;
}

GUIContent* GUIContent::New(Texture* image)
{
    GUIContent* content = Nuvra::Vorpex::New<GUIContent>();
    content->m_Image = image;
    return content;
}

GUIContent* GUIContent::New(System::String* text, System::String* tooltip)
{
    GUIContent* content = Nuvra::Vorpex::New<GUIContent>();
    content->m_Text = text;
    content->m_Tooltip = tooltip;
    return content;
}

GUIContent* GUIContent::New(GUIContent* source)
{
    // Checked before the first field read, so a script gets a managed exception for null and
    // nothing is allocated.
    if (source == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    GUIContent* content = Nuvra::Vorpex::New<GUIContent>();
    // Only the references are copied. Changing a field of the copy leaves the source alone, and a
    // copy of a temporary keeps its text after ResetTemporaries.
    content->m_Text = source->m_Text;
    content->m_Image = source->m_Image;
    content->m_Tooltip = source->m_Tooltip;
    return content;
}

GUIContent* GUIContent::Temporary(Texture* image)
{
    EnsureStatics();
    // Two calls in a row return the same object, so after Temporary(a) and Temporary(b) both
    // results show b.
    s_TempImage->m_Image = image;
    s_TempImage->m_Tooltip = s_EmptyTooltip;
    return s_TempImage;
}

void GUIContent::ResetTemporaries()
{
    EnsureStatics();
    // Null, not an empty string: a temporary held past this point reads back a null text until it
    // is filled again.
    s_TempText->m_Text = nullptr;
    s_TempText->m_Tooltip = s_EmptyTooltip;
    s_TempImage->m_Image = nullptr;
    s_TempImage->m_Tooltip = s_EmptyTooltip;
    s_TempTextImage->m_Text = nullptr;
    s_TempTextImage->m_Image = nullptr;
}

GUIContent* GUIContent::get_none()
{
    EnsureStatics();
    return s_None;
}

VORPEX_BEGIN_CLASS(GUIContent, "NuvraEngine", "GUIContent", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Text, kFieldPrivate)
    VORPEX_FIELD(m_Image, kFieldPrivate)
    VORPEX_FIELD(m_Tooltip, kFieldPrivate)
    VORPEX_METHOD(get_text)
    VORPEX_METHOD(set_text)
    VORPEX_METHOD(get_image)
    VORPEX_METHOD(set_image)
    VORPEX_METHOD(get_tooltip)
    VORPEX_METHOD(set_tooltip)
    VORPEX_METHOD(get_none)
    VORPEX_METHOD(ResetTemporaries)
VORPEX_END_CLASS()

void RegisterGUIContentApiClasses()
{
    GUIContent::VorpexClass();
}
} // namespace NuvraEngine
