#pragma once
// TransformPose: a local position, rotation (Euler angles in degrees) and
// scale, stored in scene data and applied to a transform in one call.

#include "ScriptingAPI/Math/Vectors.h"
#include "Platform/Vorpex/ClassRegistration.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class TransformPose : public System::Object
{
    VORPEX_CLASS(TransformPose, System::Object)
public:
    void ManagedConstructor() override;
    void ApplyTo(NuvraEngine::Transform* transform);

    NuvraEngine::Vector3 position;
    NuvraEngine::Vector3 eulerAngles;
    NuvraEngine::Vector3 scale;
};
} // namespace Game
