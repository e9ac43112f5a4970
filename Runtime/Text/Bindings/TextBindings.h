#pragma once
// The text module's script side: the internal calls of Font, GUIText and
// TextMesh, the cache of the managed classes the module looks up once per
// script domain, the texture-rebuilt notice to scripts, and the shader
// property names of the UI text material.
//
//   InstallTextBindings();                          // before the scripting runtime starts
//   InvokeTextureRebuiltInScripts(font);            // NuvraEngine.Font.InvokeTextureRebuilt_Internal(font)
//
// The class cache is built on first use and again whenever the script
// classes load; it is cleared when they unload. Main thread only.

#include "Runtime/Scripting/ScriptingClassLookup.h"

#include <cstdint>

namespace Nuvra
{
class Font;

void InstallTextBindings();
// Every registrar of the text bindings.
void RegisterTextBindings();
void RegisterFontBindings();
void RegisterTextComponentBindings();

struct TextScriptingClasses
{
    ScriptingClassPtr m_CharacterInfo = nullptr;
    ScriptingMethodPtr m_FontInvokeTextureRebuilt = nullptr;
    uint8_t m_FontInvokeTextureRebuiltFlag = 0;
    ScriptingClassPtr m_TextGenerator = nullptr;
    ScriptingClassPtr m_UICharInfo = nullptr;
    ScriptingClassPtr m_UILineInfo = nullptr;
    ScriptingClassPtr m_UIVertex = nullptr;
};
// Absent classes stay null, silently.
const TextScriptingClasses& GetTextScriptingClasses();

// Tells scripts that the font's texture started over, once: a rebuild that
// a script's handler causes while the notice runs is not told again.
// Nothing without the managed method (no runtime, no API image).
void InvokeTextureRebuiltInScripts(Font& font);

// The UI text material's shader property ids (-1 until the property
// registry has interned them).
struct UITextMaterialPropertyIDs
{
    int32_t m_MainTex = -1;
    int32_t m_AlphaTex = -1;
    int32_t m_TextureSampleAdd = -1;
    int32_t m_UseClipRect = -1;
    int32_t m_ClipRect = -1;
};
const UITextMaterialPropertyIDs& GetUITextMaterialPropertyIDs();
} // namespace Nuvra
