#pragma once
// ModifiedLabel: the immediate-mode GUI's label calls with a list of style
// modifiers around the draw. Every modifier's BeforeDraw runs in list order,
// then the label is drawn exactly as GUI::Label or GUILayout::Label draws
// it, then every modifier's AfterDraw in the same (forward) order, all with
// the one style object. Without a style argument that object is the current
// skin's label style itself, so a change made before the draw shows on it
// until the after-call undoes it. Inside OnGUI only.
//
//   modifiers->Add(bold);      // a System::Object implementing ILabelModifier
//   ModifiedLabel::Label(rect, NewString("Score"), modifiers);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/GUI/GUILayoutEntries.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GUIContent;
class GUIStyle;
class Texture;
} // namespace NuvraEngine

namespace Game
{
// Two operations, in this slot order.
class ILabelModifier
{
    VORPEX_INTERFACE(ILabelModifier)
    virtual void AfterDraw(NuvraEngine::GUIStyle* style) = 0;
    virtual void BeforeDraw(NuvraEngine::GUIStyle* style) = 0;

protected:
    ~ILabelModifier() = default;
};

class ModifiedLabel : public System::Object
{
    VORPEX_CLASS(ModifiedLabel, System::Object)
public:
    // Managed references to objects implementing ILabelModifier.
    using ModifierList = System::Collections::Generic::List<System::Object*>;

    static void Label(NuvraEngine::Rect position, System::String* text, ModifierList* modifiers);
    static void Label(NuvraEngine::Rect position, NuvraEngine::Texture* image, ModifierList* modifiers);
    static void Label(NuvraEngine::Rect position, NuvraEngine::GUIContent* content, ModifierList* modifiers);
    static void Label(NuvraEngine::Rect position, System::String* text, NuvraEngine::GUIStyle* style,
                      ModifierList* modifiers);
    static void Label(NuvraEngine::Rect position, NuvraEngine::Texture* image, NuvraEngine::GUIStyle* style,
                      ModifierList* modifiers);
    static void Label(NuvraEngine::Rect position, NuvraEngine::GUIContent* content, NuvraEngine::GUIStyle* style,
                      ModifierList* modifiers);

    // The layout family: a null option array where none is given.
    static void LayoutLabel(System::String* text, ModifierList* modifiers);
    static void LayoutLabel(NuvraEngine::Texture* image, ModifierList* modifiers);
    static void LayoutLabel(NuvraEngine::GUIContent* content, ModifierList* modifiers);
    static void LayoutLabel(System::String* text, NuvraEngine::GUIStyle* style, ModifierList* modifiers);
    static void LayoutLabel(NuvraEngine::Texture* image, NuvraEngine::GUIStyle* style, ModifierList* modifiers);
    static void LayoutLabel(NuvraEngine::GUIContent* content, NuvraEngine::GUIStyle* style, ModifierList* modifiers);
    static void LayoutLabel(System::String* text, ModifierList* modifiers, NuvraEngine::GUILayoutHints* options);
    static void LayoutLabel(NuvraEngine::Texture* image, ModifierList* modifiers, NuvraEngine::GUILayoutHints* options);
    static void LayoutLabel(NuvraEngine::GUIContent* content, ModifierList* modifiers,
                            NuvraEngine::GUILayoutHints* options);
    static void LayoutLabel(System::String* text, NuvraEngine::GUIStyle* style, ModifierList* modifiers,
                            NuvraEngine::GUILayoutHints* options);
    static void LayoutLabel(NuvraEngine::Texture* image, NuvraEngine::GUIStyle* style, ModifierList* modifiers,
                            NuvraEngine::GUILayoutHints* options);
    // The core of the layout family.
    static void LayoutLabel(NuvraEngine::GUIContent* content, NuvraEngine::GUIStyle* style, ModifierList* modifiers,
                            NuvraEngine::GUILayoutHints* options);
};
} // namespace Game
