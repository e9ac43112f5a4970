#pragma once
// GUIContent: what one GUI call shows in a control: a text, a tooltip and an
// image (a Texture instance ID, 0: none). Calls from scripts fill one from
// the managed content object for the duration of the call.
//
//   GUIContent content;
//   content.m_Text = UTF16String("OK");
//   style.Draw(state, rect, content, false, false, false, false);
//
// Main thread only.

#include "Runtime/Core/Containers/UTF16String.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <cstdint>

namespace Nuvra
{
struct GUIContent
{
    UTF16String m_Text;
    UTF16String m_Tooltip;
    int32_t m_Image = 0;
};

// Fills content from a managed GUIContent object (its fields m_Text,
// m_Image and m_Tooltip). A null object logs a warning and gives empty
// text, empty tooltip and no image.
void GUIContentFromManaged(ScriptingObjectPtr managed, GUIContent& content);
} // namespace Nuvra
