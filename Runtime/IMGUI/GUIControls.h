#pragma once
// The controls the engine runs natively for the scripting API: label,
// button and toggle. Each reads the current event of the state through its
// control's filtered type and answers what the script's call returns.
//
//   if (DoButton(state, rect, content, style))   // true on the click's release inside
//       ...
//
// Main thread only.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <cstdint>

namespace Nuvra
{
class GUIState;
class GUIStyle;

// The hint that gives every button its own control ID sequence.
constexpr int32_t kButtonHint = 2001146706;

void DoLabel(GUIState& state, const Rectf& rect, ScriptingObjectPtr content, const GUIStyle& style);
bool DoButton(GUIState& state, const Rectf& rect, ScriptingObjectPtr content, const GUIStyle& style);
bool DoToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, ScriptingObjectPtr content,
              const GUIStyle& style);
} // namespace Nuvra
