#pragma once
// TextRenderingModule: the text module's interface object, through which
// other modules reach text measuring (and, once they land, the cached text
// generators). One exists while the module runs.
//
//   RegisterTextModule(registry);           // by the player's module list
//   if (TextRenderingModule* text = TextRenderingModule::GetInstance())
//       int fits = text->GetCharacterCountInWidth(font, chars, count, 0, 0, 120.0f);
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Font;
struct ModuleCallbackRegistry;

class TextRenderingModule
{
public:
    virtual ~TextRenderingModule() = default;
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
