#include "Runtime/Network/InstalledLayerServices.h"

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkLayerServices.h"

namespace Nuvra
{
namespace
{
class InstalledLayerServices : public NetworkLayerServices
{
public:
    // The manager passes on what arrives from the master server's address;
    // without an interface in the manager table it goes nowhere.
    void ProcessMasterServerPacket(NetworkManager&, Net::Packet& packet) override
    {
        if (MasterServerInterface* master = GetMasterServerInterfacePtr())
            master->HandlePacket(packet);
    }
    void DisconnectMasterServer(NetworkManager&) override
    {
        if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        {
            master->UnregisterHost();
            master->DisconnectQueryPeer();
        }
    }
};

// Lives for the process: the seam may be asked at any point after
// registration, the last manager's clean-up included.
InstalledLayerServices s_Services;
} // namespace

void InstallNetworkLayerServices()
{
    SetNetworkLayerServices(&s_Services);
}
} // namespace Nuvra
