#pragma once
// MeshEdge: one edge of a triangle mesh, its two vertex indices (first,
// second) and the indices of the two triangles that share it; both face
// indices are equal when only one triangle uses the edge (an outline edge).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class MeshEdge : public System::Object
{
    VORPEX_CLASS(MeshEdge, System::Object)
public:
    // An edge with both arrays made (all zero).
    static MeshEdge* New();
    static MeshEdge* New(int32_t first, int32_t second, int32_t face);

    void ManagedConstructor() override;

    System::ArrayOf<int32_t>* vertexIndex;
    System::ArrayOf<int32_t>* faceIndex;
};
} // namespace Game
