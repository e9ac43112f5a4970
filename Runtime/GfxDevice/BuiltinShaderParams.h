#pragma once
// The engine's built-in shader parameters: the names of the values every
// device holds for the shaders (light, camera, fog, time vectors; view,
// projection, shadow matrices; default textures), their lookup tables, and
// the block of values a device keeps for them.
//
//   BuildBuiltinParamTables();                    // once, when property names start
//   int index = FindBuiltinVector("_Time");       // 70
//   const char* name = GetBuiltinVectorName(70);  // "_Time"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
constexpr int kBuiltinVectorCount = 118;
constexpr int kBuiltinMatrixCount = 17;
constexpr int kBuiltinTextureCount = 24;
constexpr int kBuiltinInstanceMatrixCount = 6;

// Indices the device itself writes.
constexpr int kShaderVecLightPosition0 = 8;
constexpr int kShaderVecProjectionParams = 38;
constexpr int kShaderVecLODFade = 60;
constexpr int kShaderMatView = 0;
constexpr int kShaderMatProjection = 1;
constexpr int kShaderMatViewProjection = 2;

// A built-in texture's value: texture id, a zero word, dimension, -1.
struct BuiltinTextureRecord
{
    uint32_t m_TextureID = 0;
    uint32_t m_Reserved = 0;
    int32_t m_Dimension = 5;
    int32_t m_Unused = -1;
};

struct BuiltinShaderParamValues
{
    Vector4f m_Vectors[kBuiltinVectorCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixCount];
    BuiltinTextureRecord m_Textures[kBuiltinTextureCount];

    // Everything zero, the light positions' x at 1, textures {0, 0, 5, -1}.
    void Reset();
};

// Builds the sorted lookup tables once; a second call does nothing.
void BuildBuiltinParamTables();
void FreeBuiltinParamTables();

// Each answers the index of the name (aliases included), or -1.
int FindBuiltinInstanceMatrix(const char* name);
int FindBuiltinVector(const char* name);
int FindBuiltinMatrix(const char* name);
int FindBuiltinTexture(const char* name);

// A built-in name's index (or its tagged property id) for a call site that
// runs per draw: looked up until it is found, then kept. The tables are
// always built from the same lists, so a found index stays right after they
// are freed and built again; -1 (no tables or no registry yet) is not kept.
//
//   static CachedBuiltinIndex s_Index(&FindBuiltinVector, "nuvra_SHAr");
//   if (const int index = s_Index.Get(); index >= 0) ...
class CachedBuiltinIndex
{
public:
    CachedBuiltinIndex(int (*find)(const char*), const char* name) : m_Find(find), m_Name(name) {}
    int Get()
    {
        int index = m_Index.load(std::memory_order_relaxed);
        if (index < 0)
        {
            index = m_Find(m_Name);
            m_Index.store(index, std::memory_order_relaxed);
        }
        return index;
    }

private:
    int (*m_Find)(const char*);
    const char* m_Name;
    std::atomic<int> m_Index{-1};
};

// Each answers the main name of an index, or null outside the table.
const char* GetBuiltinInstanceMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);
} // namespace Nuvra
