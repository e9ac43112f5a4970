#pragma once
// The curve containers of an animation clip: one keyframed curve (or one
// list of object-reference keys) with the transform path it animates and,
// for float and object-reference curves, the property. Which clip list
// holds which container says what it drives.
//
//   QuaternionCurve rotation;
//   rotation.path = "Hips/Spine";
//   rotation.curve.AddKey(KeyframeQuat(0.0f, Quaternionf::Identity()));

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/ScriptAsset.h"

#include <cstdint>
#include <type_traits>

namespace Nuvra
{
// A curve of one transform property; the clip list holding it says which.
template <class T> struct TransformCurve
{
    EngineString path;
    AnimationCurveTpl<T> curve{kMemAnimation};
    uint32_t hash = 0; // cached by the curve binder; not stored

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeName(curve, "curve", "AnimationCurve");
        transfer.Transfer(path, "path");
    }
};

struct QuaternionCurve : TransformCurve<Quaternionf>
{
    static constexpr const char* kTypeName = "QuaternionCurve";
};

struct Vector3Curve : TransformCurve<Vector3f>
{
    static constexpr const char* kTypeName = "Vector3Curve";
};

// A curve of a named property of a component (of a script class when the
// component is a script).
template <class Keys> struct PropertyCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<ScriptAsset> script;
    Keys curve{kMemAnimation};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<Keys, AnimationCurve>)
            transfer.TransferWithTypeName(curve, "curve", "AnimationCurve");
        else
            transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

struct FloatCurve : PropertyCurve<AnimationCurve>
{
    static constexpr const char* kTypeName = "FloatCurve";

    uint32_t hash = 0;
};

struct PPtrKeyframe
{
    static constexpr const char* kTypeName = "PPtrKeyframe";

    float time = 0.0f;
    PPtr<Object> value;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct PPtrCurve : PropertyCurve<dynamic_array<PPtrKeyframe>>
{
    static constexpr const char* kTypeName = "PPtrCurve";
};
} // namespace Nuvra
