/*
 * Keeps the cursor as a texture instance ID rather than a pointer, so the state holds no texture
 * alive, and marks every default set, even an identical one, as changed.
 */
#include "Runtime/Player/CursorState.h"

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
CursorState& GetCursorState()
{
    static CursorState s_State;
    return s_State;
}

void SetDefaultCursor(Object* texture, const Vector2f& hotspot)
{
    if (texture == nullptr)
        return;
    CursorState& state = GetCursorState();
    state.m_CurrentTextureID = texture->GetInstanceID();
    state.m_CurrentHotspot = hotspot;
    state.m_DefaultTextureID = state.m_CurrentTextureID;
    state.m_DefaultHotspot = hotspot;
    state.m_Changed = true;
}
} // namespace Nuvra
