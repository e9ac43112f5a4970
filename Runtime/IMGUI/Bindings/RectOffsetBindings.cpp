// Native bodies of NuvraEngine.RectOffset: an offset record of its own (made
// by Init, freed by Cleanup) or one inside a style's record. A null receiver
// or record raises NullReferenceException "GetRef"; Cleanup accepts both.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace Nuvra
{
namespace
{
using ManagedOffset = NuvraEngine::RectOffset;

RectOffset& Offset(ManagedOffset* self)
{
    return GUIRecordOrRaise<RectOffset>(self);
}

void RectOffset_Init(ManagedOffset* self)
{
    if (self == nullptr)
        RaiseGUIGetRef();
    self->m_NativeHandle = NUVRA_NEW(RectOffset, kMemEditorGui)();
}

void RectOffset_Cleanup(ManagedOffset* self)
{
    // Offsets inside a style's record are the style's to free.
    if (self == nullptr || self->m_NativeHandle == nullptr || self->m_SourceStyle != nullptr)
        return;
    NUVRA_DELETE(static_cast<RectOffset*>(self->m_NativeHandle), kMemEditorGui);
    self->m_NativeHandle = nullptr;
}

int32_t RectOffset_get_left(ManagedOffset* self) { return Offset(self).left; }
void RectOffset_set_left(ManagedOffset* self, int32_t value) { Offset(self).left = value; }
int32_t RectOffset_get_right(ManagedOffset* self) { return Offset(self).right; }
void RectOffset_set_right(ManagedOffset* self, int32_t value) { Offset(self).right = value; }
int32_t RectOffset_get_top(ManagedOffset* self) { return Offset(self).top; }
void RectOffset_set_top(ManagedOffset* self, int32_t value) { Offset(self).top = value; }
int32_t RectOffset_get_bottom(ManagedOffset* self) { return Offset(self).bottom; }
void RectOffset_set_bottom(ManagedOffset* self, int32_t value) { Offset(self).bottom = value; }
int32_t RectOffset_get_horizontal(ManagedOffset* self)
{
    const RectOffset& offset = Offset(self);
    return offset.left + offset.right;
}
int32_t RectOffset_get_vertical(ManagedOffset* self)
{
    const RectOffset& offset = Offset(self);
    return offset.top + offset.bottom;
}

void RectOffset_INTERNAL_CALL_Remove(ManagedOffset* self, NuvraEngine::Rect& rect, NuvraEngine::Rect& result)
{
    const RectOffset& offset = Offset(self);
    result = NuvraEngine::Rect(rect.m_XMin + static_cast<float>(offset.left), rect.m_YMin + static_cast<float>(offset.top),
                               rect.m_Width - static_cast<float>(offset.left) - static_cast<float>(offset.right),
                               rect.m_Height - static_cast<float>(offset.top) - static_cast<float>(offset.bottom));
}
} // namespace

void RegisterRectOffsetBindings()
{
    RegisterInternalCall("NuvraEngine.RectOffset::Init", &RectOffset_Init);
    RegisterInternalCall("NuvraEngine.RectOffset::Cleanup", &RectOffset_Cleanup);
    RegisterInternalCall("NuvraEngine.RectOffset::get_left", &RectOffset_get_left);
    RegisterInternalCall("NuvraEngine.RectOffset::set_left", &RectOffset_set_left);
    RegisterInternalCall("NuvraEngine.RectOffset::get_right", &RectOffset_get_right);
    RegisterInternalCall("NuvraEngine.RectOffset::set_right", &RectOffset_set_right);
    RegisterInternalCall("NuvraEngine.RectOffset::get_top", &RectOffset_get_top);
    RegisterInternalCall("NuvraEngine.RectOffset::set_top", &RectOffset_set_top);
    RegisterInternalCall("NuvraEngine.RectOffset::get_bottom", &RectOffset_get_bottom);
    RegisterInternalCall("NuvraEngine.RectOffset::set_bottom", &RectOffset_set_bottom);
    RegisterInternalCall("NuvraEngine.RectOffset::get_horizontal", &RectOffset_get_horizontal);
    RegisterInternalCall("NuvraEngine.RectOffset::get_vertical", &RectOffset_get_vertical);
    RegisterInternalCall("NuvraEngine.RectOffset::INTERNAL_CALL_Remove", &RectOffset_INTERNAL_CALL_Remove);
}
} // namespace Nuvra
