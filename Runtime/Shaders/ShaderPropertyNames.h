#pragma once
// Shader property names: every shader property (a material value, a global
// value, a value the engine computes per camera, light or object) is
// addressed by a 32-bit id obtained once from its name. The engine's
// built-in values get tagged ids that index the device's built-in arrays
// directly; every other name gets the next small sequential id.
//
//   static int32_t s_MainTex = -1;
//   InternShaderPropertyName(&s_MainTex, "_MainTex");   // queued until start-up
//   const char* name = GetShaderPropertyName(s_MainTex); // "_MainTex"
//
// Requests made before the registry exists (static initialisers) are queued
// and answered, in order, when the registry is created at start-up.

#include <cstdint>

namespace Nuvra
{
constexpr int32_t kShaderPropertyNone = -1;
constexpr uint32_t kShaderPropertyTagMask = 0xC0000000u;
constexpr uint32_t kShaderPropertyVectorTag = 0x40000000u;
constexpr uint32_t kShaderPropertyMatrixTag = 0x80000000u;
constexpr uint32_t kShaderPropertyTextureTag = 0xC0000000u;
constexpr uint32_t kShaderPropertyIndexMask = 0x3FFFFFFFu;

// Whether an id names one of the device's built-in values.
constexpr bool IsBuiltinShaderProperty(int32_t id)
{
    return id != kShaderPropertyNone && (static_cast<uint32_t>(id) & kShaderPropertyTagMask) != 0;
}

// Writes the id of name into slot (later, when the registry does not exist yet).
void InternShaderPropertyName(int32_t* slot, const char* name);
// The id of a name, interning it when new; -1 while there is no registry.
int32_t GetShaderPropertyId(const char* name);
// The name of an id; "<noninit>" for -1 and for ids no name has.
const char* GetShaderPropertyName(int32_t id);
// The id whose name hashes to hash (the last in name order), else -1.
void FindShaderPropertyIdByHash(int32_t& id, uint32_t hash);
// The low 28 bits of the name's CRC-32, which animation bindings store.
uint32_t GetShaderPropertyNameHash(const char* name);

// The registry's life: created at engine start-up (built-in tables first,
// then the queued requests), destroyed at clean-up.
void CreateShaderPropertyRegistry();
void DestroyShaderPropertyRegistry();
bool IsShaderPropertyRegistryCreated();
} // namespace Nuvra
