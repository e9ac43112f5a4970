#pragma once
// Audio clips in content name a WAV file of the content folder as their
// resource's source:
//
//   {"id": "hit", "class": "AudioClip", "name": "Hit",
//    "fields": {"m_Resource": {"m_Source": "Sounds/Hit.wav"}}}
//
// The build opens the file with the audio kit (so a file the player could
// not play is refused here, with the clip named), takes the clip's format
// fields from it (rate, channels, bits, length), stores its bytes in the
// resource file beside the clip's file and points the clip's resource there.
// The clip's load settings (load type, preloading) stay as authored. The
// file is looked up in the content project the clip's document belongs to:
// a project nested in the built one (the game's tests) keeps its sounds.

#include <string>

namespace Nuvra::DataWriter
{
// contentRoot: the folder holding "project.json"; sound files are resolved
// only below it (below the nested project's folder, for its documents).
void RegisterAudioClipDerivation(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
