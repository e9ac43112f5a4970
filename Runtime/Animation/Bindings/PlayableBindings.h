#pragma once
// The internal calls of NuvraEngine.Experimental.Director.Playable: the
// managed object's first field holds its native Playable; a null receiver
// or a node that is gone raises NullReferenceException "GetRef".

namespace Nuvra
{
void RegisterPlayableBindings();
} // namespace Nuvra
