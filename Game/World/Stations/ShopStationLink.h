#pragma once
// What an offer option asks of the shop station it stands on: whether its
// station is one, telling it which offer was bought, and where the goods
// are put down. The shop station installs its answers; until one does,
// no station is a shop station, so no offer can be bought.
//
//   if (GetShopStationLink().IsShopStation(station)) ...

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class InteractionStation;
class ShopOffer;

class ShopStationLink
{
public:
    virtual ~ShopStationLink() = default;
    virtual bool IsShopStation(InteractionStation*) { return false; }
    virtual void OfferBought(InteractionStation*, ShopOffer*) {}
    // Null when the station has none, or its anchor is unusable.
    virtual NuvraEngine::Transform* GetDeliveryAnchor(InteractionStation*) { return nullptr; }
};
ShopStationLink& GetShopStationLink();
// Installs a link (null puts back the default); returns the previous one.
ShopStationLink* SetShopStationLink(ShopStationLink* link);
} // namespace Game
