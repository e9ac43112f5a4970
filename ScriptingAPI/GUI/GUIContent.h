#pragma once
// NuvraEngine.GUIContent: what an immediate-mode control shows, a text, an
// image and a tooltip. The controls wrap plain texts and images in shared
// temporaries that the end of every GUI pass clears, so none keeps a
// script's text or texture alive.
//
//   style->Draw(rect, GUIContent::Temporary(NewString("Score")), false, false, false, false);
//   GUIContent* kept = GUIContent::New(NewString("Play"), NewString("Starts a run"));
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class Texture;

class GUIContent : public System::Object
{
    VORPEX_CLASS(GUIContent, System::Object)

    // GUIContent(): empty text and tooltip, no image.
    void ManagedConstructor() override;
    static GUIContent* New(System::String* text);
    static GUIContent* New(Texture* image);
    static GUIContent* New(System::String* text, System::String* tooltip);
    // A copy of the three fields; a null source raises NullReferenceException.
    static GUIContent* New(GUIContent* source);

    System::String* get_text() { return m_Text; }
    void set_text(System::String* value) { m_Text = value; }
    Texture* get_image() { return m_Image; }
    void set_image(Texture* value) { m_Image = value; }
    System::String* get_tooltip() { return m_Tooltip; }
    void set_tooltip(System::String* value) { m_Tooltip = value; }

    // The shared temporaries: the same object on every call. Every control
    // with a plain text asks for one, so the ready case is inline.
    static GUIContent* Temporary(System::String* text)
    {
        if (s_None == nullptr) [[unlikely]]
            MakeStatics();
        s_TempText->m_Text = text;
        s_TempText->m_Tooltip = s_EmptyTooltip;
        return s_TempText;
    }
    static GUIContent* Temporary(Texture* image);
    // Run at the end of every GUI pass.
    static void ResetTemporaries();
    static GUIContent* get_none();

    System::String* m_Text;
    Texture* m_Image;
    System::String* m_Tooltip;

    static GUIContent* s_TempText;
    static GUIContent* s_TempImage;
    static GUIContent* s_TempTextImage;
    static GUIContent* s_None;
    // Strings never change: every temporary's tooltip is this one, so a
    // control call allocates nothing for it.
    static System::String* s_EmptyTooltip;
    // The class initialiser's order: the three temporaries, then none. Run
    // once, before the first use of any of them.
    static void MakeStatics();
};
VORPEX_MANAGED_NAME(GUIContent, "NuvraEngine.GUIContent")

void RegisterGUIContentApiClasses();
} // namespace NuvraEngine
