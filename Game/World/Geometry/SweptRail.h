#pragma once
// SweptRail: a rail along a wall, built at start by sweeping a square
// outline through eight matrices spaced evenly along the object's local z
// axis into the mesh of its own MeshFilter.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class SweptRail : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SweptRail, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kMatrixCount = 8;
    static constexpr const char* kNoFilterError = "Swept rail has no MeshFilter to build into";

    void Start();

    // From the first matrix to the last, along local z.
    float length = 16.0f;
    // The side of the square outline.
    float thickness = 0.4f;
};
} // namespace Game
