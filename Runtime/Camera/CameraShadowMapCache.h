#pragma once
// A camera's shadow maps of its current render, by light: the render loop
// looks a light up before drawing its map and files the map after, so a
// second pass of the same render (the other eye of a stereo camera) samples
// the map drawn for the first. The camera empties it after each render
// (stereo renders after both eyes) and when its target changes; emptying
// hands every map back to the temporary pool.
//
//   CameraShadowMapCache& cache = camera.GetShadowMapCache();
//   if (const CachedShadowMap* cached = cache.Find(lightID)) ... reuse ...
//   else cache.Insert(lightID, record);
//
// Main thread only.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class RenderTexture;

// A drawn map and what its receivers read from it.
struct CachedShadowMap
{
    RenderTexture* m_Texture = nullptr;
    int32_t m_LightType = 0;
    int32_t m_CascadeCount = 1;
    Matrix4x4f m_WorldToShadow[4];
    float m_SplitDistances[5] = {};
    Vector4f m_SplitSpheres[4];
    // A point light's position and 1 / range.
    Vector4f m_LightPositionRange;
};

class CameraShadowMapCache
{
public:
    CameraShadowMapCache() = default;
    CameraShadowMapCache(const CameraShadowMapCache&) = delete;
    CameraShadowMapCache& operator=(const CameraShadowMapCache&) = delete;
    ~CameraShadowMapCache() { Clear(); }

    // Null when the light has no map in this render.
    const CachedShadowMap* Find(int32_t lightID) const;
    // An entry already filed for the light is kept (and owns its texture);
    // false then, and the caller keeps the record's texture.
    bool Insert(int32_t lightID, const CachedShadowMap& record);
    // Every map back to the temporary pool, in light order; then empty.
    void Clear();
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::map<int32_t, CachedShadowMap> m_Entries;
};
} // namespace Nuvra
