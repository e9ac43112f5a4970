// Fuzz target: parse the input as Vornish shader text for an OpenGL ES
// device, then build every program list of the tree into programs and
// prepare their parameter buffers. Any text must end in a tree or an error
// list, never in a crash, an out-of-bounds access or undefined behaviour;
// numbers of any size, unterminated comments, strings and directives, and
// nesting up to the parser's stack limit all stay inside those bounds.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/VornishParser.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    Nuvra::GetGraphicsCaps().rendererTags = {"gles ", "gles3 "};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Nuvra;
    using namespace Nuvra::Vornish;
    ShaderErrors errors;
    std::unique_ptr<ParserShader> tree =
        ParseShaderText(reinterpret_cast<const char*>(data), size, kGfxRendererOpenGLES3x, errors);
    if (tree == nullptr)
        return 0;
    UsedPropertyIDs used;
    std::vector<uint8_t> buffer;
    for (const ParserSubShader& subShader : tree->m_SubShaders)
    {
        for (const auto& pass : subShader.m_Passes)
        {
            if (pass->m_Kind != ParserBasePass::kPass)
                continue;
            const auto& normalPass = static_cast<const ParserPass&>(*pass);
            for (int slot = 1; slot < kProgramSlotCount; ++slot)
            {
                Program* program =
                    BuildProgram(normalPass.m_Programs[slot], slot, normalPass.m_State.m_GpuProgramID, &used,
                                 nullptr, kMemShader);
                for (SubProgram* variant : program->GetVariants())
                {
                    buffer.clear();
                    variant->m_Parameters.PrepareValues(nullptr, nullptr, buffer, 0, nullptr, nullptr);
                }
                program->Release(kMemShader);
            }
        }
    }
    return 0;
}
