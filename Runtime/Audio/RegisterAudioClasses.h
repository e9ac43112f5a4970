#pragma once
// The classes nuvra_audio implements: the audio manager, clips, the audio
// behaviour base, the listener and the source. The player and every test binary that links
// nuvra_audio call this next to RegisterEngineClasses(), before
// ClassRegistry::InitializeClasses.

namespace Nuvra
{
class ClassRegistry;

void RegisterAudioClasses(ClassRegistry& registry);
void RegisterAudioClasses();
} // namespace Nuvra
