#pragma once
// ShaderVariantCollection: a list of shader variants ({keyword set, pass
// type} per shader) that warm-up draws once, so the device compiles their
// GPU programs before the first frame that needs them. A plain engine type:
// engine code builds collections; stored references to collections find
// them through the lookup below.
//
//   ShaderVariantCollection collection;
//   ShaderKeywordSet keywords;
//   keywords.Enable(ShaderKeywordMap::Create("FOG_LINEAR"));
//   collection.Add(PPtr<Shader>::FromInstanceID(shader->GetInstanceID()), keywords, kLightModeForwardBase);
//   collection.WarmUp();                  // once; later calls do nothing
//
// Main thread only (it drives the device).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>

namespace Nuvra
{
class Shader;

class ShaderVariantCollection
{
public:
    struct Variant
    {
        ShaderKeywordSet m_Keywords;
        // A light mode; 12 or more is never drawn.
        int32_t m_PassType = 0;
    };
    struct ShaderVariants
    {
        PPtr<Shader> m_Shader;
        dynamic_array<Variant> m_Variants{kMemShader};
    };

    ShaderVariantCollection() = default;
    ShaderVariantCollection(const ShaderVariantCollection&) = delete;
    ShaderVariantCollection& operator=(const ShaderVariantCollection&) = delete;

    // Adds a variant of a shader; one that is listed already is not added again.
    void Add(PPtr<Shader> shader, const ShaderKeywordSet& keywords, int32_t passType);
    const dynamic_array<ShaderVariants*>& GetShaders() const { return m_Shaders; }
    int32_t GetVariantCount() const;
    bool IsWarmedUp() const { return m_WarmedUp; }
    void SetWarmedUp(bool warmedUp) { m_WarmedUp = warmedUp; }
    void WarmUp();

    ~ShaderVariantCollection();

private:
    dynamic_array<ShaderVariants*> m_Shaders{kMemShader};
    bool m_WarmedUp = false;
};

// Where a stored reference to a collection finds it. Nothing stores
// collections as objects here, so the default lookup finds none and the
// references are skipped as null; engine code and tests install their own.
class ShaderVariantCollectionLookup
{
public:
    virtual ~ShaderVariantCollectionLookup() = default;
    virtual ShaderVariantCollection* FindCollection(int32_t instanceID) = 0;
};
ShaderVariantCollectionLookup& GetShaderVariantCollectionLookup();
ShaderVariantCollectionLookup* SetShaderVariantCollectionLookup(ShaderVariantCollectionLookup* lookup);

namespace Vornish
{
// Draws each listed variant once inside a device frame (see the class).
void WarmUpShaderVariants(ShaderVariantCollection& collection);
} // namespace Vornish
} // namespace Nuvra
