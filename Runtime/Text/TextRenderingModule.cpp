#include "Runtime/Text/TextRenderingModule.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontTextureServices.h"

namespace Nuvra
{
namespace
{
TextRenderingModule* s_Module = nullptr;
// Dynamic fonts pack their glyphs into a device texture while the module runs.
FontTextureServices s_TextureServices;
FontServices* s_PreviousServices = nullptr;

void CreateTextRenderingModule()
{
    if (s_Module != nullptr)
        return;
    s_Module = NUVRA_NEW(TextRenderingModule, kMemFont)();
    s_PreviousServices = SetFontServices(&s_TextureServices);
}

// Every module registers a hook; the text module's per-frame work comes with
// the cached text generators.
void TextModuleHook() {}

void DestroyTextRenderingModule()
{
    if (s_Module == nullptr)
        return;
    SetFontServices(s_PreviousServices);
    s_PreviousServices = nullptr;
    NUVRA_DELETE(s_Module, kMemFont);
    s_Module = nullptr;
}
} // namespace

int TextRenderingModule::GetCharacterCountInWidth(Font& font, const uint16_t* characters, size_t count, int size,
                                                  uint32_t style, float width)
{
    // Glyphs are made at the default size; measuring at another relies on
    // the drawing that precedes it having requested them.
    font.RequestCharacters(characters, count, 0, 0);
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float advance = font.GetCharacterAdvance(characters[i], size, style);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > width)
            return static_cast<int>(i);
    }
    return static_cast<int>(count);
}

TextRenderingModule* TextRenderingModule::GetInstance()
{
    return s_Module;
}

void RegisterTextModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&CreateTextRenderingModule);
    registry.m_ModuleHook.Register(&TextModuleHook);
    registry.m_Cleanup.Register(&DestroyTextRenderingModule);
}
} // namespace Nuvra
