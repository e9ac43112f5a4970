/*
 * Translates shader parameter names to indices and back for four separate kinds: instance
 * matrices, vectors, other matrices and textures. A name's place in its list is its index, and for
 * the last three kinds also the place of its value in BuiltinShaderParamValues. Going from name to
 * index is a binary search in a SortedTable, which BuildBuiltinParamTables has to fill first;
 * going back reads the list directly and needs no table. The tables are shared statics without a
 * lock, so building or freeing them must not overlap a search.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// These have an index space of their own: 2 is _Object2World here but nuvra_MatrixVP in
// kMatrixNames. BuiltinShaderParamValues has no array for them.
const char* const kInstanceMatrixNames[kBuiltinInstanceMatrixCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
};

// The order is fixed by the header's constants (view 0, projection 1, view-projection 2) and by
// kMatrixAliases, which points at the shadow matrices 5 to 8.
const char* const kMatrixNames[kBuiltinMatrixCount] = {
    "nuvra_MatrixV", "glstate_matrix_projection", "nuvra_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "nuvra_LightmapMatrix",
    "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
    "nuvra_CameraProjection", "nuvra_CameraInvProjection",
};

// The first 32 entries are four runs of eight lights: colour from 0, position from 8, spot
// direction from 16, attenuation from 24. Light 3's attenuation is thus 24 + 3 = 27. The aliases
// and the header's constants 8, 38 and 60 count on these places, so inserting a name in the middle
// shifts every later index. A list shorter than its count would end in null pointers, which the
// sort would pass to strcmp.
const char* const kVectorNames[kBuiltinVectorCount] = {
    "nuvra_LightColor0", "nuvra_LightColor1", "nuvra_LightColor2", "nuvra_LightColor3",
    "nuvra_LightColor4", "nuvra_LightColor5", "nuvra_LightColor6", "nuvra_LightColor7",
    "nuvra_LightPosition0", "nuvra_LightPosition1", "nuvra_LightPosition2", "nuvra_LightPosition3",
    "nuvra_LightPosition4", "nuvra_LightPosition5", "nuvra_LightPosition6", "nuvra_LightPosition7",
    "nuvra_SpotDirection0", "nuvra_SpotDirection1", "nuvra_SpotDirection2", "nuvra_SpotDirection3",
    "nuvra_SpotDirection4", "nuvra_SpotDirection5", "nuvra_SpotDirection6", "nuvra_SpotDirection7",
    "nuvra_LightAtten0", "nuvra_LightAtten1", "nuvra_LightAtten2", "nuvra_LightAtten3",
    "nuvra_LightAtten4", "nuvra_LightAtten5", "nuvra_LightAtten6", "nuvra_LightAtten7",
    "nuvra_VertexLightParams", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "nuvra_WorldTransformParams", "_ProjectionParams", "_ScreenParams",
    "_ZBufferParams", "nuvra_OrthoParams", "_LightPositionRange", "nuvra_Ambient",
    "nuvra_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2",
    "_ShadowOffsets3", "_LightShadowData", "nuvra_LightShadowBias", "_LightSplitsNear",
    "_LightSplitsFar", "nuvra_ShadowSplitSpheres0", "nuvra_ShadowSplitSpheres1", "nuvra_ShadowSplitSpheres2",
    "nuvra_ShadowSplitSpheres3", "nuvra_ShadowSplitSqRadii", "nuvra_ShadowCascadeScales",
    "nuvra_ShadowFadeCenterAndType", "nuvra_LODFade", "nuvra_LightmapST", "nuvra_DynamicLightmapST",
    "nuvra_SHAr", "nuvra_SHAg", "nuvra_SHAb", "nuvra_SHBr", "nuvra_SHBg", "nuvra_SHBb", "nuvra_SHC",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "nuvra_DeltaTime", "nuvra_4LightPosX0",
    "nuvra_4LightPosY0", "nuvra_4LightPosZ0", "nuvra_4LightAtten0", "nuvra_FogStart", "nuvra_FogEnd",
    "nuvra_FogDensity", "nuvra_FogColor", "nuvra_FogParams", "nuvra_ColorSpaceGrey",
    "nuvra_ColorSpaceDouble", "nuvra_ColorSpaceLuminance", "nuvra_NPOTScale",
    "nuvra_CameraWorldClipPlanes0", "nuvra_CameraWorldClipPlanes1", "nuvra_CameraWorldClipPlanes2",
    "nuvra_CameraWorldClipPlanes3", "nuvra_CameraWorldClipPlanes4", "nuvra_CameraWorldClipPlanes5",
    "nuvra_AmbientSky", "nuvra_AmbientEquator", "nuvra_AmbientGround", "nuvra_ColorSpaceDielectricSpec",
    "_PlanarReflection0", "_PlanarReflection1", "_PlanarReflection2", "_PlanarReflectionTangent0",
    "_PlanarReflectionTangent1", "_PlanarReflectionTangent2", "_PlanarReflectionBiTangent0",
    "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2", "nuvra_SpecCube0_HDR",
    "nuvra_SpecCube0_BoxMax", "nuvra_SpecCube0_BoxMin", "nuvra_SpecCube0_ProbePosition",
    "nuvra_SpecCube1_HDR", "nuvra_SpecCube1_BoxMax", "nuvra_SpecCube1_BoxMin",
    "nuvra_SpecCube1_ProbePosition", "nuvra_BillboardNormal", "nuvra_BillboardTangent",
    "nuvra_BillboardCameraParams",
};

// The two spellings of gray are separate entries, 3 and 4, each with its own record; setting one
// doesn't set the other.
const char* const kTextureNames[kBuiltinTextureCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump",
    "blackCube", "lightmap", "nuvra_Lightmap", "nuvra_LightmapInd", "nuvra_DynamicLightmap",
    "nuvra_DynamicDirectionality", "nuvra_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D",
    "nuvra_RandomRotation16", "nuvra_NHxRoughness", "nuvra_SpecCube0", "nuvra_SpecCube1",
    "_PlanarReflectionTex0", "_PlanarReflectionTex1", "_PlanarReflectionTex2",
};

struct NameIndex
{
    // Not copied: the string has to live as long as the tables, which the literals used here do.
    const char* m_Name;
    int m_Index;
};

// Second names for lights 0 to 3, given as plain indices into kVectorNames:
// glstate_light2_position is 10, the place of nuvra_LightPosition2. Looking up a name by index
// never answers an alias.
const NameIndex kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},         {"glstate_light1_diffuse", 1},
    {"glstate_light2_diffuse", 2},         {"glstate_light3_diffuse", 3},
    {"glstate_light0_position", 8},        {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},       {"glstate_light3_position", 11},
    {"glstate_light0_attenuation", 24},    {"glstate_light1_attenuation", 25},
    {"glstate_light2_attenuation", 26},    {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16},  {"glstate_light1_spotDirection", 17},
    {"glstate_light2_spotDirection", 18},  {"glstate_light3_spotDirection", 19},
};

// The form without a number and the one ending in 0 both mean the first shadow matrix, index 5.
const NameIndex kMatrixAliases[] = {
    {"nuvra_World2Shadow", 5}, {"nuvra_World2Shadow0", 5}, {"nuvra_World2Shadow1", 6},
    {"nuvra_World2Shadow2", 7}, {"nuvra_World2Shadow3", 8},
};

constexpr int kVectorAliasCount = static_cast<int>(sizeof(kVectorAliases) / sizeof(kVectorAliases[0]));
constexpr int kMatrixAliasCount = static_cast<int>(sizeof(kMatrixAliases) / sizeof(kMatrixAliases[0]));

// The sorted tables. Fixed storage: they are built once and never grow.
struct SortedTable
{
    // Sized for the vectors, the largest kind: 118 names and 16 aliases make 134 entries, while
    // the matrices need 17 + 5 = 22. Build doesn't test this bound, so a kind that outgrows the
    // vectors needs a larger array.
    NameIndex m_Entries[kBuiltinVectorCount + kVectorAliasCount];
    int m_Count = 0;

    void Build(const char* const* names, int count, const NameIndex* aliases, int aliasCount)
    {
        // Starting from zero lets a table be filled again after it was freed.
        m_Count = 0;
        for (int i = 0; i < count; ++i)
            m_Entries[m_Count++] = {names[i], i};
        for (int i = 0; i < aliasCount; ++i)
            m_Entries[m_Count++] = aliases[i];
        // Find searches by the same strcmp order; if the two differed, the search would miss names
        // that are present. Names must be unique within a table, or it would be left open which
        // index is found.
        std::sort(m_Entries, m_Entries + m_Count,
                  [](const NameIndex& a, const NameIndex& b) { return std::strcmp(a.m_Name, b.m_Name) < 0; });
    }

    int Find(const char* name) const
    {
        if (name == nullptr)
            return -1;
        // An unbuilt or freed table has count 0, so the range is empty and the answer is -1.
        const NameIndex* end = m_Entries + m_Count;
        const NameIndex* found = std::lower_bound(m_Entries, end, name, [](const NameIndex& entry, const char* key) {
            return std::strcmp(entry.m_Name, key) < 0;
        });
        // The search stops at the first entry not less than the name, which may be the end or
        // another name. "_Tim" lands on "_Time", and the second comparison turns that into -1.
        // Case counts.
        return found != end && std::strcmp(found->m_Name, name) == 0 ? found->m_Index : -1;
    }
};

SortedTable s_InstanceMatrices;
SortedTable s_Vectors;
SortedTable s_Matrices;
SortedTable s_Textures;
bool s_TablesBuilt = false;

const char* NameAt(const char* const* names, int count, int index)
{
    // A -1 from a failed search may be passed straight in and gives null.
    return index >= 0 && index < count ? names[index] : nullptr;
}
} // namespace

void BuiltinShaderParamValues::Reset()
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f();
    // Has to follow the loop above, which clears all vectors. It touches indices 8 to 15 and
    // leaves y, z and w as they are.
    for (int light = 0; light < 8; ++light)
        m_Vectors[kShaderVecLightPosition0 + light].x = 1.0f;
    for (Matrix4x4f& matrix : m_Matrices)
        matrix = Matrix4x4f();
    for (BuiltinTextureRecord& texture : m_Textures)
        texture = BuiltinTextureRecord();
}

void BuildBuiltinParamTables()
{
    if (s_TablesBuilt)
        return;
    // No aliases for this kind; the count of 0 keeps the null list from being read.
    s_InstanceMatrices.Build(kInstanceMatrixNames, kBuiltinInstanceMatrixCount, nullptr, 0);
    s_Vectors.Build(kVectorNames, kBuiltinVectorCount, kVectorAliases, kVectorAliasCount);
    s_Matrices.Build(kMatrixNames, kBuiltinMatrixCount, kMatrixAliases, kMatrixAliasCount);
    s_Textures.Build(kTextureNames, kBuiltinTextureCount, nullptr, 0);
    s_TablesBuilt = true;
}

// Nothing is deallocated, as the storage is static. Count 0 makes each search answer -1 until the
// next build, while the functions from index to name go on working.
void FreeBuiltinParamTables()
{
    s_InstanceMatrices.m_Count = 0;
    s_Vectors.m_Count = 0;
    s_Matrices.m_Count = 0;
    s_Textures.m_Count = 0;
    s_TablesBuilt = false;
}

int FindBuiltinInstanceMatrix(const char* name)
{
    return s_InstanceMatrices.Find(name);
}
int FindBuiltinVector(const char* name)
{
    return s_Vectors.Find(name);
}
int FindBuiltinMatrix(const char* name)
{
    return s_Matrices.Find(name);
}
int FindBuiltinTexture(const char* name)
{
    return s_Textures.Find(name);
}

// Answers the main name, so an alias doesn't survive the round trip: nuvra_World2Shadow gives 5,
// and matrix 5 gives _World2Shadow.
const char* GetBuiltinInstanceMatrixName(int index)
{
    return NameAt(kInstanceMatrixNames, kBuiltinInstanceMatrixCount, index);
}
const char* GetBuiltinVectorName(int index)
{
    return NameAt(kVectorNames, kBuiltinVectorCount, index);
}
const char* GetBuiltinMatrixName(int index)
{
    return NameAt(kMatrixNames, kBuiltinMatrixCount, index);
}
const char* GetBuiltinTextureName(int index)
{
    return NameAt(kTextureNames, kBuiltinTextureCount, index);
}
} // namespace Nuvra
