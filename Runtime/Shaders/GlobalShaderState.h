#pragma once
// GlobalShaderState: the process-wide keyword set and property sheet every
// pass is applied against (global shader values and keywords set by
// scripts, render loops and lights).
//
//   GlobalShaderState& global = GlobalShaderState::Get();
//   global.m_Keywords.Enable(ShaderKeywordMap::Create("FOG_LINEAR"));
//   global.GetProperties().SetFloat(id, 0, 1.0f);

#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstdint>

namespace Nuvra
{
class ShaderPropertySheet;

class GlobalShaderState
{
public:
    GlobalShaderState();
    ~GlobalShaderState();
    GlobalShaderState(const GlobalShaderState&) = delete;
    GlobalShaderState& operator=(const GlobalShaderState&) = delete;

    // The process's state, made on first use and destroyed at clean-up.
    static GlobalShaderState& Get();
    static void Destroy();

    void CopyFrom(const GlobalShaderState& other);
    ShaderPropertySheet& GetProperties() { return *m_Properties; }
    const ShaderPropertySheet& GetProperties() const { return *m_Properties; }

    uint32_t m_Word = 0;
    ShaderKeywordSet m_Keywords;
    int32_t m_StencilEnable = 1;

private:
    ShaderPropertySheet* m_Properties;
};
} // namespace Nuvra
