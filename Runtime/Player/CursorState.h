#pragma once
// The process-wide cursor state: which texture (by instance ID) and hotspot
// the cursor shows now and which it returns to, and whether that changed
// since the shell last applied it. Made on first use; main thread only.
//
//   SetDefaultCursor(texture, Vector2f(4, 4));
//   if (GetCursorState().m_Changed) { ...apply...; GetCursorState().m_Changed = false; }

#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra
{
class Object;

struct CursorState
{
    int32_t m_CurrentTextureID = 0;
    Vector2f m_CurrentHotspot{0.0f, 0.0f};
    int32_t m_DefaultTextureID = 0;
    Vector2f m_DefaultHotspot{0.0f, 0.0f};
    bool m_Changed = false;
};

CursorState& GetCursorState();
// With a texture: it and the hotspot become the current and the default
// cursor and the state is marked changed. A null texture changes nothing.
void SetDefaultCursor(Object* texture, const Vector2f& hotspot);
} // namespace Nuvra
