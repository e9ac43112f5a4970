#pragma once
// Shader tags: name/value pairs of strings ("Queue" = "Transparent",
// "LightMode" = "ForwardBase") held as pairs of integer ids from one
// process-wide registry. Names and values share the registry and compare
// without ASCII case, so "LightMode" and "lightmode" have the same id.
//
//   ShaderTagMap tags;
//   tags[GetShaderTagId("Queue")] = GetShaderTagId("Transparent");
//   GetShaderTagName(tags.begin()->second);   // "Transparent"

#include <cstdint>
#include <map>

namespace Nuvra
{
// Ids of the entries every registry starts with.
enum ShaderTagID : int32_t
{
    kShaderTagLightMode = 0,
    kShaderTagShadowCaster = 1,
    kShaderTagShadowCollector = 2,
    kShaderTagVertex = 3,
    kShaderTagVertexLM = 4,
    kShaderTagVertexLMRGBM = 5,
    kShaderTagTrue = 6,
    kShaderTagQueue = 7,
    kShaderTagRequireOptions = 8,
    kShaderTagForceNoShadowCasting = 9,
    kShaderTagIgnoreProjector = 10,
    kShaderTagShadowSupport = 11,
};

using ShaderTagMap = std::map<int32_t, int32_t>;

// The id of a string, interning it when new (the registry is made on first use).
int32_t GetShaderTagId(const char* text);
// The string of an id, "<unknown tag>" for ids no string has.
const char* GetShaderTagName(int32_t id);
void CreateShaderTagRegistry();
void DestroyShaderTagRegistry();
} // namespace Nuvra
