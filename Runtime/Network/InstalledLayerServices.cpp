#include "Runtime/Network/InstalledLayerServices.h"

#include "Runtime/Network/MasterServerInterface.h"

namespace Nuvra
{
namespace
{
// Lives for the process: the seam may be asked at any point after
// registration, the last manager's clean-up included.
InstalledLayerServices s_Services;
} // namespace

// The manager passes on what arrives from the master server's address;
// without an interface in the manager table it goes nowhere.
void InstalledLayerServices::ProcessMasterServerPacket(NetworkManager&, Net::Packet& packet)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->HandlePacket(packet);
}

void InstalledLayerServices::DisconnectMasterServer(NetworkManager&)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
    {
        master->UnregisterHost();
        master->DisconnectQueryPeer();
    }
}

void InstallNetworkLayerServices()
{
    SetNetworkLayerServices(&s_Services);
}

InstalledLayerServices& GetInstalledLayerServices()
{
    return s_Services;
}
} // namespace Nuvra
