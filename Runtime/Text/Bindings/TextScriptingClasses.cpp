// The managed classes the text module looks up once per script domain, the
// texture-rebuilt notice that goes through them, the UI text material's
// property names, and the module's registrar.

#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/Font.h"

namespace Nuvra
{
namespace
{
constexpr const char* kApiImage = "NuvraEngine.dll";
constexpr const char* kApiNamespace = "NuvraEngine";

TextScriptingClasses s_Classes;
bool s_Built = false;
bool s_CallbacksRegistered = false;
// Set while scripts hear of a rebuild.
bool s_NotifyingScripts = false;

void BuildTextScriptingClasses()
{
    s_Classes = TextScriptingClasses();
    s_Classes.m_CharacterInfo = FindScriptingClass(kApiImage, kApiNamespace, "CharacterInfo");
    // A missing class is silent; a Font class without the method is an
    // image that does not match the engine, which the look-up reports.
    if (FindScriptingClass(kApiImage, kApiNamespace, "Font") != nullptr)
        s_Classes.m_FontInvokeTextureRebuilt =
            FindScriptingMethod(kApiImage, kApiNamespace, "Font", "InvokeTextureRebuilt_Internal",
                                &s_Classes.m_FontInvokeTextureRebuiltFlag);
    s_Classes.m_TextGenerator = FindScriptingClass(kApiImage, kApiNamespace, "TextGenerator");
    s_Classes.m_UICharInfo = FindScriptingClass(kApiImage, kApiNamespace, "UICharInfo");
    s_Classes.m_UILineInfo = FindScriptingClass(kApiImage, kApiNamespace, "UILineInfo");
    s_Classes.m_UIVertex = FindScriptingClass(kApiImage, kApiNamespace, "UIVertex");
    s_Built = true;
}

void ReleaseTextScriptingClasses()
{
    s_Classes = TextScriptingClasses();
    s_Built = false;
}

void RegisterCacheCallbacksOnce()
{
    if (s_CallbacksRegistered)
        return;
    RegisterScriptingClassCacheCallbacks(&BuildTextScriptingClasses, &ReleaseTextScriptingClasses);
    s_CallbacksRegistered = true;
}

// Interned as the program starts (queued until the property registry exists).
struct UITextMaterialProperties
{
    UITextMaterialProperties()
    {
        InternShaderPropertyName(&m_IDs.m_MainTex, "_MainTex");
        InternShaderPropertyName(&m_IDs.m_AlphaTex, "_AlphaTex");
        InternShaderPropertyName(&m_IDs.m_TextureSampleAdd, "_TextureSampleAdd");
        InternShaderPropertyName(&m_IDs.m_UseClipRect, "_UseClipRect");
        InternShaderPropertyName(&m_IDs.m_ClipRect, "_ClipRect");
    }
    UITextMaterialPropertyIDs m_IDs;
};
UITextMaterialProperties s_UITextMaterialProperties;
} // namespace

const TextScriptingClasses& GetTextScriptingClasses()
{
    RegisterCacheCallbacksOnce();
    if (!s_Built)
        BuildTextScriptingClasses();
    return s_Classes;
}

void InvokeTextureRebuiltInScripts(Font& font)
{
    if (s_NotifyingScripts)
        return;
    ScriptingMethodPtr method = GetTextScriptingClasses().m_FontInvokeTextureRebuilt;
    if (method == nullptr)
        return;
    s_NotifyingScripts = true;
    InvokeStaticWithObject(method, &font);
    s_NotifyingScripts = false;
}

const UITextMaterialPropertyIDs& GetUITextMaterialPropertyIDs()
{
    return s_UITextMaterialProperties.m_IDs;
}

void InstallTextBindings()
{
    AddInternalCallRegistrar(&RegisterTextBindings);
    RegisterCacheCallbacksOnce();
}

void RegisterTextBindings()
{
    RegisterFontBindings();
    RegisterTextComponentBindings();
}
} // namespace Nuvra
