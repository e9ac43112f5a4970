#pragma once
// Until the built-in resources file carries them, graphics start-up answers
// built-in resource requests with the shaders packed from their Content
// texts, which are compiled into this library: the error and clear shaders
// and the GUI's rectangle, text and blit shaders (class Shader). Nothing
// else is answered.
//
//   InterimBuiltinShaders builtins;
//   if (builtins.Load()) SetBuiltinResourceQuery(&builtins);

#include "Runtime/Shaders/Shader.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// A shader text or program source by its Content file name.
struct ShaderSourceFile
{
    const char* m_Name;
    const char* m_Text;
};
// The built-in shaders' Content files (generated at build time).
extern const ShaderSourceFile kBuiltinShaderFiles[];
extern const size_t kBuiltinShaderFileCount;

class InterimBuiltinShaders final : public BuiltinResourceQuery
{
public:
    InterimBuiltinShaders() = default;
    // Destroys the shaders it made that still exist.
    ~InterimBuiltinShaders() override;
    InterimBuiltinShaders(const InterimBuiltinShaders&) = delete;
    InterimBuiltinShaders& operator=(const InterimBuiltinShaders&) = delete;

    // Packs and loads the shaders from the files given; false (with an
    // error logged for each shader that cannot be packed) when any fails.
    bool Load(const ShaderSourceFile* files = kBuiltinShaderFiles, size_t count = kBuiltinShaderFileCount);
    Object* GetResource(int32_t classID, const char* name) override;
    // Destroys the shaders now: their programs are the graphics device's
    // objects, so a holder that outlives the device unloads before it goes.
    void Unload();

private:
    // Instance IDs: shutdown destroys every object before the built-in
    // resources are cleaned up, so the shaders may be gone by then.
    static constexpr size_t kShaderCount = 5;
    int32_t m_Shaders[kShaderCount] = {};
};
} // namespace Nuvra
