// Native bodies of NuvraEngine.AnimationCurve and NuvraEngine.Gradient: the
// managed object's m_NativeHandle owns an engine curve or gradient from Init
// until Cleanup (its finaliser). Cleanup clears the handle once it has freed
// the value, so a second Cleanup frees nothing and any later call raises
// "GetRef" instead of reading freed memory.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
using ManagedCurve = NuvraEngine::AnimationCurve;
using ManagedKey = NuvraEngine::Keyframe;
using KeyArray = System::ArrayOf<ManagedKey>;
using NativeCurve = AnimationCurveTpl<float>;
using NativeKey = KeyframeTpl<float>;

[[noreturn]] void RaiseGetRef()
{
    Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), "GetRef");
}

NativeCurve& CurveOrRaise(ManagedCurve* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        RaiseGetRef();
    return *static_cast<NativeCurve*>(self->m_NativeHandle);
}

// The array's keys without the ones whose time or value is infinite or NaN,
// sorted by time (a null array counts as empty).
void StoreKeys(NativeCurve& curve, KeyArray* keys)
{
    std::vector<NativeKey> kept;
    const int32_t count = keys != nullptr ? keys->GetLength() : 0;
    kept.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        NativeKey key;
        std::memcpy(static_cast<void*>(&key), &(*keys)[i], sizeof(key));
        if (std::isfinite(key.time) && std::isfinite(key.value))
            kept.push_back(key);
    }
    std::sort(kept.begin(), kept.end(), [](const NativeKey& a, const NativeKey& b) { return a.time < b.time; });
    curve.Assign(kept.data(), kept.data() + kept.size());
}

void AnimationCurve_Init(ManagedCurve* self, KeyArray* keys)
{
    if (self == nullptr)
        RaiseGetRef();
    // A new curve holds its end values outside its keys (wrap modes 2) and
    // rotation order 4: the engine curve's defaults.
    NativeCurve* curve = NUVRA_NEW(NativeCurve, kMemAnimation)(kMemAnimation);
    self->m_NativeHandle = curve;
    if (keys != nullptr)
        StoreKeys(*curve, keys);
}

void AnimationCurve_Cleanup(ManagedCurve* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        return;
    NUVRA_DELETE(static_cast<NativeCurve*>(self->m_NativeHandle), kMemAnimation);
    self->m_NativeHandle = nullptr;
}

void AnimationCurve_SetKeys(ManagedCurve* self, KeyArray* keys) { StoreKeys(CurveOrRaise(self), keys); }

float AnimationCurve_Evaluate(ManagedCurve* self, float time) { return EvaluateAnimationCurve(CurveOrRaise(self), time); }

int32_t AnimationCurve_get_length(ManagedCurve* self) { return CurveOrRaise(self).GetKeyCount(); }

KeyArray* AnimationCurve_GetKeys(ManagedCurve* self)
{
    const NativeCurve& curve = CurveOrRaise(self);
    const int32_t count = curve.GetKeyCount();
    KeyArray* keys = Vorpex::NewArray<ManagedKey>(count);
    if (count > 0)
        std::memcpy(static_cast<void*>(keys->GetData()), curve.GetKeys().data(), sizeof(ManagedKey) * static_cast<size_t>(count));
    return keys;
}

void AnimationCurve_INTERNAL_CALL_GetKey_Internal(ManagedCurve* self, int32_t index, ManagedKey& key)
{
    // The negative index is refused before the receiver is looked at.
    if (index < 0)
        Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), "GetKey");
    const NativeCurve& curve = CurveOrRaise(self);
    if (index >= curve.GetKeyCount())
        Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), "GetKey");
    std::memcpy(static_cast<void*>(&key), &curve.GetKey(index), sizeof(key));
}

void Gradient_Init(NuvraEngine::Gradient* self)
{
    if (self == nullptr)
        RaiseGetRef();
    self->m_NativeHandle = NUVRA_NEW(Gradient, kMemAnimation)();
}

void Gradient_Cleanup(NuvraEngine::Gradient* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        return;
    NUVRA_DELETE(static_cast<Gradient*>(self->m_NativeHandle), kMemAnimation);
    self->m_NativeHandle = nullptr;
}
} // namespace

void RegisterAnimationCurveBindings()
{
    RegisterInternalCall("NuvraEngine.AnimationCurve::Cleanup", &AnimationCurve_Cleanup);
    RegisterInternalCall("NuvraEngine.AnimationCurve::Evaluate", &AnimationCurve_Evaluate);
    RegisterInternalCall("NuvraEngine.AnimationCurve::get_length", &AnimationCurve_get_length);
    RegisterInternalCall("NuvraEngine.AnimationCurve::GetKeys", &AnimationCurve_GetKeys);
    RegisterInternalCall("NuvraEngine.AnimationCurve::Init", &AnimationCurve_Init);
    RegisterInternalCall("NuvraEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal",
                         &AnimationCurve_INTERNAL_CALL_GetKey_Internal);
    RegisterInternalCall("NuvraEngine.AnimationCurve::SetKeys", &AnimationCurve_SetKeys);
}

void RegisterGradientBindings()
{
    RegisterInternalCall("NuvraEngine.Gradient::Cleanup", &Gradient_Cleanup);
    RegisterInternalCall("NuvraEngine.Gradient::Init", &Gradient_Init);
}
} // namespace Nuvra
