#pragma once
// The video player's module: while it runs, every clip shown in screen mode
// is drawn over the whole picture of each display, after that display's
// cameras and before its GUI.
//
//   RegisterVideoModule(registry);          // by the player's module list
//   AddScreenClip(&clip);                   // a screen-mode player becomes active
//   RemoveScreenClip(&clip);                // ... inactive, or gone
//
// Main thread only.

namespace Nuvra
{
struct ModuleCallbackRegistry;
class Texture;
}

namespace Nuvra::Video
{
class ClipPlayback;

void RegisterVideoModule(ModuleCallbackRegistry& registry);

// The clips the overlay draws (each while visible), in the order added.
void AddScreenClip(ClipPlayback* clip);
void RemoveScreenClip(ClipPlayback* clip);

// Draws the visible screen clips over a target of width x height pixels.
void DrawScreenClips(float width, float height);
// Draws texture over the whole target; verticalFlip: its rows run top-down.
void DrawOverScreen(Texture& texture, bool verticalFlip, float width, float height);
} // namespace Nuvra::Video
