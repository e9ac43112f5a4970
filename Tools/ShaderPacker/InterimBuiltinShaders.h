#pragma once
// Until the built-in resources file carries them, graphics start-up answers
// built-in resource requests with the error and clear shaders packed from
// their Content texts ("Internal-ErrorShader.shader", "Internal-Clear.shader",
// class Shader). Nothing else is answered.
//
//   InterimBuiltinShaders builtins;
//   if (builtins.Load(contentShadersFolder)) SetBuiltinResourceQuery(&builtins);

#include "Runtime/Shaders/Shader.h"

#include <string>

namespace Nuvra
{
class InterimBuiltinShaders final : public BuiltinResourceQuery
{
public:
    InterimBuiltinShaders() = default;
    ~InterimBuiltinShaders() override;
    InterimBuiltinShaders(const InterimBuiltinShaders&) = delete;
    InterimBuiltinShaders& operator=(const InterimBuiltinShaders&) = delete;

    // Packs and loads both shaders from the folder; false (with an error
    // logged) when either cannot be packed.
    bool Load(const std::string& folder);
    Object* GetResource(int32_t classID, const char* name) override;

private:
    Shader* m_ErrorShader = nullptr;
    Shader* m_ClearShader = nullptr;
};
} // namespace Nuvra
