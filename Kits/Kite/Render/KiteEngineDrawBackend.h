#pragma once
// The draw backend over the engine renderer: each draw call becomes one
// hidden game object with a mesh filter, a mesh renderer, a mesh made in
// code and a material instance. The material's render queue is the draw
// call's, the object sits on the panel's layer at the panel's pose, so an
// ordinary orthographic camera draws the panels like any other renderers,
// and a plain renderer can sit between two widgets by its queue. The
// toolkit's two shaders (unclipped, soft-clipped) are packed at first use
// from their texts compiled into the library.
//
//   InstallKiteDrawBackend();      // the game's player, at start-up
//   ...
//   UninstallKiteDrawBackend();    // before the graphics device goes
//
// Main thread only.

namespace Nuvra
{
class KiteDrawBackend;

// A backend of its own, not installed (tests install it for a scope).
KiteDrawBackend* NewKiteEngineDrawBackend();
void DeleteKiteEngineDrawBackend(KiteDrawBackend* backend);

// The process's engine backend, made on first install.
void InstallKiteDrawBackend();
// Back to the null backend; the engine backend's objects are destroyed.
void UninstallKiteDrawBackend();
} // namespace Nuvra
