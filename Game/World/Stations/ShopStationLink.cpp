/*
 * Holds the one current link, never null because a built-in default stands in.
 */
#include "Game/World/Stations/ShopStationLink.h"

namespace Game
{
namespace
{
ShopStationLink s_DefaultLink;
ShopStationLink* s_Link = &s_DefaultLink;
} // namespace

ShopStationLink& GetShopStationLink() { return *s_Link; }

ShopStationLink* SetShopStationLink(ShopStationLink* link)
{
    // The default is reported as null, so handing the result back restores it.
    ShopStationLink* previous = s_Link == &s_DefaultLink ? nullptr : s_Link;
    s_Link = link != nullptr ? link : &s_DefaultLink;
    return previous;
}
} // namespace Game
