#pragma once
// What the GUI's internal-call bodies share: the "GetRef" error of records
// behind native handles, the current GUI state when the module has one, and
// the conversions between the managed and native value records.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Nuvra
{
class GUIState;

// NullReferenceException "GetRef": a null receiver or native record.
[[noreturn]] void RaiseGUIGetRef();

template <class Record, class Managed>
Record& GUIRecordOrRaise(Managed* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        RaiseGUIGetRef();
    return *static_cast<Record*>(self->m_NativeHandle);
}

// The state of the display on top of the display stack; null while the GUI
// module has no states (before it starts, after it stops).
GUIState* FindCurrentGUIState();

inline Rectf ToNative(const NuvraEngine::Rect& rect)
{
    return Rectf(rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height);
}
inline NuvraEngine::Rect ToManaged(const Rectf& rect)
{
    return NuvraEngine::Rect(rect.x, rect.y, rect.width, rect.height);
}
inline Vector2f ToNative(const NuvraEngine::Vector2& value) { return Vector2f(value.x, value.y); }
inline NuvraEngine::Vector2 ToManaged(const Vector2f& value) { return NuvraEngine::Vector2(value.x, value.y); }
inline ColorRGBA ToNative(const NuvraEngine::Color& color) { return ColorRGBA(color.r, color.g, color.b, color.a); }
inline NuvraEngine::Color ToManaged(const ColorRGBA& color)
{
    return NuvraEngine::Color(color.r, color.g, color.b, color.a);
}
} // namespace Nuvra
