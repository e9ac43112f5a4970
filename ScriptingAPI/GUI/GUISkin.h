#pragma once
// NuvraEngine.GUISkin and GUISettings: the look of the immediate-mode GUI
// as one data asset, a font, twenty built-in styles, custom styles and the
// text-editing settings, with a cache from style name (any letter case) to
// style. One skin is current during a GUI pass; making it current hands its
// font to the GUI module as the default font.
//
//   GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
//   skin->MakeCurrent();
//   GUIStyle* thumb = skin->GetStyle(NewString("horizontalscrollbarthumb"));
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Font;
class GUIStyle;

class GUISettings : public System::Object
{
    VORPEX_CLASS(GUISettings, System::Object)

    void ManagedConstructor() override;

    bool get_doubleClickSelectsWord() { return m_DoubleClickSelectsWord; }
    bool get_tripleClickSelectsLine() { return m_TripleClickSelectsLine; }
    Color get_cursorColor() { return m_CursorColor; }
    Color get_selectionColor() { return m_SelectionColor; }
    // The stored speed when it is 0 or more, else the platform's default.
    float get_cursorFlashSpeed();

    // Internal call.
    static float Internal_GetCursorFlashSpeed();

    bool m_DoubleClickSelectsWord;
    bool m_TripleClickSelectsLine;
    Color m_CursorColor;
    float m_CursorFlashSpeed; // -1: the platform's default
    Color m_SelectionColor;
};
VORPEX_MANAGED_NAME(GUISettings, "NuvraEngine.GUISettings")

class GUISkin : public ScriptableObject
{
    VORPEX_CLASS(GUISkin, ScriptableObject)

    class SkinChangedCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(SkinChangedCallback, System::MulticastDelegate)
        void Invoke();
    };

    static constexpr int kBuiltinStyleCount = 20;

    void ManagedConstructor() override;
    // The engine's enable message of the asset.
    void OnEnable() { Apply(); }

    Font* get_font() { return m_Font; }
    // Also the GUI module's default font at once when this skin is current.
    void set_font(Font* value);

    GUIStyle* get_box() { return m_Box; }
    void set_box(GUIStyle* value) { SetStyle(m_Box, value); }
    GUIStyle* get_label() { return m_Label; }
    void set_label(GUIStyle* value) { SetStyle(m_Label, value); }
    GUIStyle* get_textField() { return m_TextField; }
    void set_textField(GUIStyle* value) { SetStyle(m_TextField, value); }
    GUIStyle* get_textArea() { return m_TextArea; }
    void set_textArea(GUIStyle* value) { SetStyle(m_TextArea, value); }
    GUIStyle* get_button() { return m_Button; }
    void set_button(GUIStyle* value) { SetStyle(m_Button, value); }
    GUIStyle* get_toggle() { return m_Toggle; }
    void set_toggle(GUIStyle* value) { SetStyle(m_Toggle, value); }
    GUIStyle* get_window() { return m_Window; }
    void set_window(GUIStyle* value) { SetStyle(m_Window, value); }
    GUIStyle* get_horizontalSlider() { return m_HorizontalSlider; }
    void set_horizontalSlider(GUIStyle* value) { SetStyle(m_HorizontalSlider, value); }
    GUIStyle* get_horizontalSliderThumb() { return m_HorizontalSliderThumb; }
    void set_horizontalSliderThumb(GUIStyle* value) { SetStyle(m_HorizontalSliderThumb, value); }
    GUIStyle* get_verticalSlider() { return m_VerticalSlider; }
    void set_verticalSlider(GUIStyle* value) { SetStyle(m_VerticalSlider, value); }
    GUIStyle* get_verticalSliderThumb() { return m_VerticalSliderThumb; }
    void set_verticalSliderThumb(GUIStyle* value) { SetStyle(m_VerticalSliderThumb, value); }
    GUIStyle* get_horizontalScrollbar() { return m_HorizontalScrollbar; }
    void set_horizontalScrollbar(GUIStyle* value) { SetStyle(m_HorizontalScrollbar, value); }
    GUIStyle* get_horizontalScrollbarThumb() { return m_HorizontalScrollbarThumb; }
    void set_horizontalScrollbarThumb(GUIStyle* value) { SetStyle(m_HorizontalScrollbarThumb, value); }
    GUIStyle* get_horizontalScrollbarLeftButton() { return m_HorizontalScrollbarLeftButton; }
    void set_horizontalScrollbarLeftButton(GUIStyle* value) { SetStyle(m_HorizontalScrollbarLeftButton, value); }
    GUIStyle* get_horizontalScrollbarRightButton() { return m_HorizontalScrollbarRightButton; }
    void set_horizontalScrollbarRightButton(GUIStyle* value) { SetStyle(m_HorizontalScrollbarRightButton, value); }
    GUIStyle* get_verticalScrollbar() { return m_VerticalScrollbar; }
    void set_verticalScrollbar(GUIStyle* value) { SetStyle(m_VerticalScrollbar, value); }
    GUIStyle* get_verticalScrollbarThumb() { return m_VerticalScrollbarThumb; }
    void set_verticalScrollbarThumb(GUIStyle* value) { SetStyle(m_VerticalScrollbarThumb, value); }
    GUIStyle* get_verticalScrollbarUpButton() { return m_VerticalScrollbarUpButton; }
    void set_verticalScrollbarUpButton(GUIStyle* value) { SetStyle(m_VerticalScrollbarUpButton, value); }
    GUIStyle* get_verticalScrollbarDownButton() { return m_VerticalScrollbarDownButton; }
    void set_verticalScrollbarDownButton(GUIStyle* value) { SetStyle(m_VerticalScrollbarDownButton, value); }
    GUIStyle* get_scrollView() { return m_ScrollView; }
    void set_scrollView(GUIStyle* value) { SetStyle(m_ScrollView, value); }

    System::ArrayOf<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    void set_customStyles(System::ArrayOf<GUIStyle*>* value);
    GUISettings* get_settings() { return m_Settings; }

    static GUIStyle* get_error();
    void Apply();
    void BuildStyleCache();
    // The cached style of the name in any letter case, or null.
    GUIStyle* FindStyle(System::String* styleName);
    // The cached style, or the red error style with a warning.
    GUIStyle* GetStyle(System::String* styleName);
    void MakeCurrent();
    // The cached styles, in the order they were cached.
    System::Collections::Generic::List<GUIStyle*>* GetCachedStyles();

    Font* m_Font;
    GUIStyle* m_Box;
    GUIStyle* m_Button;
    GUIStyle* m_Toggle;
    GUIStyle* m_Label;
    GUIStyle* m_TextField;
    GUIStyle* m_TextArea;
    GUIStyle* m_Window;
    GUIStyle* m_HorizontalSlider;
    GUIStyle* m_HorizontalSliderThumb;
    GUIStyle* m_VerticalSlider;
    GUIStyle* m_VerticalSliderThumb;
    GUIStyle* m_HorizontalScrollbar;
    GUIStyle* m_HorizontalScrollbarThumb;
    GUIStyle* m_HorizontalScrollbarLeftButton;
    GUIStyle* m_HorizontalScrollbarRightButton;
    GUIStyle* m_VerticalScrollbar;
    GUIStyle* m_VerticalScrollbarThumb;
    GUIStyle* m_VerticalScrollbarUpButton;
    GUIStyle* m_VerticalScrollbarDownButton;
    GUIStyle* m_ScrollView;
    System::ArrayOf<GUIStyle*>* m_CustomStyles;
    GUISettings* m_Settings;
    // The style cache: keys folded to lower case beside their styles, in
    // insertion order (a replaced key keeps its place). Null until built.
    System::Collections::Generic::List<System::String*>* m_StyleNames;
    System::Collections::Generic::List<GUIStyle*>* m_Styles;

    static GUIStyle* s_Error;
    static SkinChangedCallback* m_SkinChanged;
    static GUISkin* s_Current;

private:
    void SetStyle(GUIStyle*& field, GUIStyle* value);
    void CacheStyle(System::String* name, GUIStyle* style);
};
VORPEX_MANAGED_NAME(GUISkin, "NuvraEngine.GUISkin")
VORPEX_MANAGED_NAME(GUISkin::SkinChangedCallback, "NuvraEngine.GUISkin/SkinChangedCallback")

void RegisterGUISkinApiClasses();
} // namespace NuvraEngine
