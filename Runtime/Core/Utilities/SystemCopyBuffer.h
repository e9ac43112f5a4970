#pragma once
// The process-wide system copy buffer behind the scripting API's copy-buffer
// property. With a display the shell installs the desktop's own clipboard;
// otherwise (headless, tests) the engine keeps one string of its own, empty
// at start.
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

// Where the copied text lives; the shell's clipboard implements it.
class SystemCopyBufferStore
{
public:
    virtual ~SystemCopyBufferStore() = default;
    virtual EngineString Get() = 0;
    // Never null.
    virtual void Set(const char* text) = 0;
};
// Installs a store (null: back to the engine's own string); answers the
// previous one, null when the engine's own was answering.
SystemCopyBufferStore* SetSystemCopyBufferStore(SystemCopyBufferStore* store);
} // namespace Nuvra
