#pragma once
// What the GUI's internal-call bodies share: the "GetRef" error of records
// behind native handles, the current GUI state when the module has one, and
// the conversions between the managed and native value records.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/GUIState.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstddef>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Nuvra
{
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
inline GUIState* FindCurrentGUIState() { return FindTopGUIState(); }

// A managed wrapper takes its Rect by value in two 8-byte registers and
// spills them as two halves before the internal call. A plain copy reads
// the record back in one 16-byte load, which cannot be forwarded from those
// two stores and stalls every control call; reading the same halves back
// forwards at once.
inline Rectf ToNative(const NuvraEngine::Rect& rect)
{
#if defined(__SSE__)
    static_assert(offsetof(NuvraEngine::Rect, m_Width) == 8 && offsetof(Rectf, width) == 8 && sizeof(Rectf) == 16);
    __m128 halves = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&rect.m_XMin));
    halves = _mm_loadh_pi(halves, reinterpret_cast<const __m64*>(&rect.m_Width));
    Rectf result;
    _mm_storeu_ps(&result.x, halves);
    return result;
#else
    return Rectf(rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height);
#endif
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
