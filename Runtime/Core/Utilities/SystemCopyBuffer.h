#pragma once
// The process-wide system copy buffer behind the scripting API's copy-buffer
// property: one engine string, empty at start.
//
//   SetSystemCopyBuffer("copied text");
//   EngineString text = GetSystemCopyBuffer();
//
// It has no lock: it is used from the main thread.

#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra
{
EngineString GetSystemCopyBuffer();
// Null counts as the empty text.
void SetSystemCopyBuffer(const char* text);
} // namespace Nuvra
