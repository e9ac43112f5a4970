#pragma once
// The local backends that answer while no other service is installed (the
// default on this machine, which has none of the real services).

#include "Kits/Social/LocalAttribution.h"
#include "Kits/Social/LocalGameCenter.h"
#include "Kits/Social/LocalMarketing.h"

namespace Nuvra::Social
{
LocalGameCenter& GetLocalGameCenter();
LocalAttribution& GetLocalAttribution();
LocalMarketing& GetLocalMarketing();
} // namespace Nuvra::Social
