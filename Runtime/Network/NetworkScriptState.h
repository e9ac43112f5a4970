#pragma once
// A network view observing a script: the script packs its own state in
// OnSerializeNetworkView(BitStream[, NetworkMessageInfo]). A managed
// BitStream is made without its constructor, pointed at the pass's packer
// for the call and cleared afterwards, so a stream a script keeps raises
// on every later use instead of reaching a packer that is gone.

#include "Runtime/Network/NetworkViewLink.h"

namespace Nuvra
{
class BitstreamPacker;
class ScriptBehaviour;

// False (nothing packed) when the script's game object is inactive, it has
// no instance or its class has no OnSerializeNetworkView. A managed
// exception is logged and the message keeps what was written before it.
bool SerializeScriptState(ScriptBehaviour& script, BitstreamPacker& packer, const NetworkMessageInfo& info);
} // namespace Nuvra
