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

namespace Nuvra
{
struct QuaternionCurve
{
    static constexpr const char* kTypeName = "QuaternionCurve";

    EngineString path;
    AnimationCurveQuat curve;
    uint32_t hash = 0; // cached by the curve binder; not stored

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct Vector3Curve
{
    static constexpr const char* kTypeName = "Vector3Curve";

    EngineString path;
    AnimationCurveVec3 curve;
    uint32_t hash = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    static constexpr const char* kTypeName = "FloatCurve";

    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<ScriptAsset> script; // the script class of a script component
    AnimationCurve curve;
    uint32_t hash = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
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

struct PPtrCurve
{
    static constexpr const char* kTypeName = "PPtrCurve";

    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<ScriptAsset> script;
    dynamic_array<PPtrKeyframe> curve{kMemAnimation};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
} // namespace Nuvra
