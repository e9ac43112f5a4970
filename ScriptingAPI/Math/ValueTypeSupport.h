#pragma once
// What the API's value types share: the class library's float hash and
// float equality, and the exact comparison with a boxed value.
//
//   int32_t hash = FloatHash(x) ^ (FloatHash(y) << 2);
//   bool same = FloatEquals(a, b);            // NaN equals NaN, +0 equals -0
//   const Vector3* other = UnboxedAs<Vector3>(boxed);   // null unless a boxed Vector3

#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"

#include <bit>
#include <cstdint>

namespace NuvraEngine
{
// The float's bit pattern read as a signed 32-bit integer. Shifting it left
// wraps (C++20 defines it as the class library does); right shifts are
// arithmetic.
inline int32_t FloatHash(float value)
{
    return std::bit_cast<int32_t>(value);
}

inline bool FloatEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

template <class T>
const T* UnboxedAs(System::Object* boxed)
{
    if (boxed == nullptr || boxed->GetScriptingClass() != T::VorpexClass())
        return nullptr;
    return static_cast<const T*>(Nuvra::Vorpex::UnboxValue(boxed));
}

template <class T>
System::Object* Box(const T& value)
{
    return Nuvra::Vorpex::BoxValue(T::VorpexClass(), &value);
}

inline System::Object* BoxFloat(float value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &value);
}
} // namespace NuvraEngine
