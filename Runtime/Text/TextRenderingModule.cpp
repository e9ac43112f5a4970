/*
 * Ties the text module to the engine's life: hooks go into a callback registry, and the initialise
 * and clean-up ones make and destroy the single module object. While it exists, fonts use the
 * texture services kept here, the player loop runs the generator release pass, and a finished
 * scene load or a lost graphics context empties the generator cache. The object's generator
 * methods forward to free functions that share that process-wide cache. Creation and destruction
 * mirror each other, so a step added to one needs its opposite in the other.
 */
#include "Runtime/Text/TextRenderingModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Text/FontTextureServices.h"

namespace Nuvra
{
namespace
{
TextRenderingModule* s_Module = nullptr;
// Dynamic fonts pack their glyphs into a device texture while the module runs.
FontTextureServices s_TextureServices;
// What was installed before creation; destruction puts it back so that fonts do not keep using
// this module's services.
FontServices* s_PreviousServices = nullptr;

void FreeGeneratorsAfterSceneLoad()
{
    FreeCachedTextGenerators();
}

// A lost context takes the glyph textures with it: the generators go when it
// is destroyed, and every dynamic font starts its texture over when it is back.
void OnGraphicsContextChanged(int destroyed, int)
{
    if (destroyed != 0)
        FreeCachedTextGenerators();
    else
        RebuildAllDynamicFonts();
}

void CreateTextRenderingModule()
{
    // A repeated call changes nothing. Without this test, the second call would save the module's
    // own services as the previous ones.
    if (s_Module != nullptr)
        return;
    s_Module = NUVRA_NEW(TextRenderingModule, kMemFont)();
    SetTextRenderingModule(s_Module);
    s_PreviousServices = SetFontServices(&s_TextureServices);
    GetPlayerLoopHooks().textUpdate = &CollectUnusedTextGenerators;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    if (!callbacks.m_SceneLoadOperationFinished.Contains(&FreeGeneratorsAfterSceneLoad))
        callbacks.m_SceneLoadOperationFinished.Register(&FreeGeneratorsAfterSceneLoad);
    if (!callbacks.m_GraphicsContextChanged.Contains(&OnGraphicsContextChanged))
        callbacks.m_GraphicsContextChanged.Register(&OnGraphicsContextChanged);
}

// Every module registers a hook in the registry's further list.
void TextModuleHook() {}

void DestroyTextRenderingModule()
{
    if (s_Module == nullptr)
        return;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneLoadOperationFinished.Unregister(&FreeGeneratorsAfterSceneLoad);
    callbacks.m_GraphicsContextChanged.Unregister(&OnGraphicsContextChanged);
    // The hook, like the interface pointer below, is cleared only while it still holds this
    // module's value, so a replacement set by other code survives.
    if (GetPlayerLoopHooks().textUpdate == &CollectUnusedTextGenerators)
        GetPlayerLoopHooks().textUpdate = nullptr;
    // The cache is emptied while this module's font services are still installed.
    CleanupTextGenerators();
    if (GetTextRenderingModule() == s_Module)
        SetTextRenderingModule(nullptr);
    SetFontServices(s_PreviousServices);
    s_PreviousServices = nullptr;
    NUVRA_DELETE(s_Module, kMemFont);
    s_Module = nullptr;
}
} // namespace

TextMeshGenerator* TextRenderingModule::GetCachedTextGenerator(const uint16_t* text, size_t length,
                                                               const TextGenerationSettings& settings)
{
    return Nuvra::GetCachedTextGenerator(text, length, settings);
}

Vector2f TextRenderingModule::GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int index)
{
    return Nuvra::GetCursorPosition(generator, rect, index);
}

int TextRenderingModule::GetCharacterIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect,
                                                     const Vector2f& point)
{
    return Nuvra::GetCharacterIndexAtPosition(generator, rect, point);
}

void TextRenderingModule::FreeCachedTextGenerators()
{
    Nuvra::FreeCachedTextGenerators();
}

void TextRenderingModule::ReleaseFontData()
{
    // Generators go first, so none stays cached whose font has just had its faces closed.
    Nuvra::FreeCachedTextGenerators();
    Font::CloseAllFaces();
}

int TextRenderingModule::GetCharacterCountInWidth(Font& font, const uint16_t* characters, size_t count, int size,
                                                  uint32_t style, float width)
{
    // Glyphs are made at the default size; measuring at another relies on
    // the drawing that precedes it having requested them.
    font.RequestCharacters(characters, count, 0, 0);
    // With advances 10, 10, 10 and width 25 the sums are 10, 20, 30, so the result is 2. A sum
    // equal to the width still fits, and an empty text gives 0.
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
