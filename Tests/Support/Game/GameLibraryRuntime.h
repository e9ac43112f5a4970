#pragma once
// The managed runtime for the game's library classes that need no engine
// start-up (documents, records), as the library's tests, its fuzz target and
// its benchmark start it: engine, scripting and player classes, the managed
// API with its bindings and the game's classes, then the runtime with the
// engine's and the game's images. Main thread, once per process.
//
//   StartGameLibraryRuntime();
//   JsonObjectNode* document = JsonObjectNode::Parse(text);
//   StopGameLibraryRuntime();

namespace Game::Testing
{
void StartGameLibraryRuntime();
void StopGameLibraryRuntime();
} // namespace Game::Testing
