#pragma once
// The engine as the player's start-up leaves it for scripts' graphics calls,
// made once per process: classes registered, the graphics bindings
// installed, the scripting runtime over the engine image, a recording
// device.
//
//   void SetColorManaged(benchmark::State& state) { SetUpGraphicsApiBench(); ... }

namespace Nuvra
{
void SetUpGraphicsApiBench();
} // namespace Nuvra
