#pragma once
// The system copy buffer on a desktop with a display: the desktop's own
// clipboard through SDL's video subsystem, so text copied in a GUI text field
// pastes into other programs and back. Installed by the desktop platform
// while its window is open.

#include "Runtime/Core/Utilities/SystemCopyBuffer.h"

namespace Nuvra
{
class DesktopCopyBuffer final : public SystemCopyBufferStore
{
public:
    EngineString Get() override;
    void Set(const char* text) override;

private:
    // Kept when the clipboard refuses a text, so a copy still pastes here.
    EngineString m_Refused;
    bool m_HasRefused = false;
};
} // namespace Nuvra
