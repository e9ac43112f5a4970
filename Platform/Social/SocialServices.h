#pragma once
// The local backends that answer while no other service is installed (the
// default on this machine, which has none of the real services).

#include "Platform/Social/LocalAttribution.h"
#include "Platform/Social/LocalGameCenter.h"
#include "Platform/Social/LocalMarketing.h"

namespace Nuvra::Social
{
LocalGameCenter& GetLocalGameCenter();
LocalAttribution& GetLocalAttribution();
LocalMarketing& GetLocalMarketing();
} // namespace Nuvra::Social
