#pragma once
// What GUI drawing shares: the three materials on the built-in GUI shaders
// (rectangles, text, and the blit material handed to scripts), the 16 x 16
// alpha clip texture through which those shaders cut drawing off at the GUI
// clip rectangle, the default font and skin, and the two primitive draws of
// the GUI: a textured (optionally nine-sliced) rectangle and a block of
// generated text.
//
//   SetGUIClipRect(visible);                           // what later draws are cut at
//   DrawGUITexture(rect, texture, colour, 4, 4, 4, 4); // nine-sliced, 4-pixel borders
//
// Everything is made on first use and kept; ReleaseGUIRenderResources lets
// it go before the graphics device does (module shut-down, tests). Cached
// instance IDs are resolved on every use, so an unloaded font or skin is
// looked up again. Main thread only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra
{
class Font;
class GUIStyle;
class Material;
class Mesh;
class Object;
class Texture;
class Texture2D;

// Hide flags of the GUI's own objects: hidden, not saved, never unloaded as unused.
constexpr uint32_t kGUIResourceHideFlags = 61;

// Each made from its built-in shader on first use; null (after an error)
// when the shader is not there. Making any of them makes the clip texture
// ready and binds it as the global "_GUIClipTexture", once per process.
Material* GetGUIClipMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUITextMaterial();
// The clip texture, null until one of the materials made it.
Texture2D* GetGUIClipTexture();
// An opaque white texture for the plain rectangles (cursor, selection).
Texture2D* GetGUIWhiteTexture();

// The 32-bit form of a GUI colour: channels clamped to 0..1, rounded.
ColorRGBA32 GUIColor32(const ColorRGBA& colour);

// Stores the rectangle and writes the device's GUI clip matrix, which maps
// it onto the clip texture's inner 14 x 14 pixels.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();

// The textured rectangle, with the whole texture as source and the borders
// (pixels of the texture, kept at their size on screen) as nine-slice
// borders when any is not 0. A null texture draws nothing.
void DrawGUITexture(const Rectf& rect, Texture* texture, const ColorRGBA& colour, int32_t borderLeft,
                    int32_t borderRight, int32_t borderTop, int32_t borderBottom);
// Draws a generated text mesh with the text material; origin is where the
// text's layout origin goes (the generator's offset for its rectangle).
void DrawGUITextMesh(Mesh& mesh, Font* font, Vector2f origin, const ColorRGBA& colour);

// The built-in "Arial.ttf"; null (logged) when there is none.
Font* GetGUIBuiltinFont();
// The built-in game skin object; null (not logged) when there is none.
Object* GetGUIDefaultSkin();
// The font styles without a loadable font of their own use before the
// built-in one (null: none).
void SetGUIDefaultFont(Font* font);
Font* GetGUIScriptDefaultFont();

// Destroys the materials, the textures and the rectangle mesh and
// forgets the cached fonts and skin.
void ReleaseGUIRenderResources();
} // namespace Nuvra
