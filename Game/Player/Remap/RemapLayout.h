#pragma once
// The layout option the window's rows and dialogs share.

#include "ScriptingAPI/GUI/GUILayoutEntries.h"

namespace Game::Remap
{
// The layout option that turns off horizontal expansion.
NuvraEngine::GUILayoutHints* NoExpandWidth();
} // namespace Game::Remap
