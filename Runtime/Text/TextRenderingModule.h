#pragma once
// TextRenderingModule: the text module's interface object, through which
// other modules reach the cached text generators, their cursor queries and
// text measuring. One exists while the module runs; while it does, the
// player loop releases unused generators every frame, and finished scene
// loads and graphics context changes empty the cache.
//
//   RegisterTextModule(registry);           // by the player's module list
//   if (TextRenderingModule* text = TextRenderingModule::GetInstance())
//   {
//       TextMeshGenerator* generator = text->GetCachedTextGenerator(chars, count, settings);
//       int fits = text->GetCharacterCountInWidth(font, chars, count, 0, 0, 120.0f);
//   }
//
// Main thread only.

#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Text/TextMeshGenerator.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Font;
struct ModuleCallbackRegistry;

class TextRenderingModule : public TextRendering::ITextRendering
{
public:
    ~TextRenderingModule() override = default;
    // See TextMeshGenerator.h.
    virtual TextMeshGenerator* GetCachedTextGenerator(const uint16_t* text, size_t length,
                                                      const TextGenerationSettings& settings);
    virtual Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int index);
    virtual int GetCharacterIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect,
                                            const Vector2f& point);
    virtual void FreeCachedTextGenerators();
    // The cached generators and every font's open faces.
    void ReleaseFontData() override;
    // How many leading characters fit in the width at the size and style:
    // the index of the character whose advance makes the sum exceed it, the
    // count when all fit, -1 when a character has no advance.
    virtual int GetCharacterCountInWidth(Font& font, const uint16_t* characters, size_t count, int size,
                                         uint32_t style, float width);

    // Null outside the module's life.
    static TextRenderingModule* GetInstance();
};

// Makes the module object at engine initialisation and frees it at clean-up.
void RegisterTextModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
