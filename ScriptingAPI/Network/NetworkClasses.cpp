#include "ScriptingAPI/Network/NetworkClasses.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
static_assert(std::is_standard_layout_v<NetworkMessageInfo> && sizeof(NetworkViewID) == 12);
static_assert(offsetof(NetworkMessageInfo, m_Sender) == 8 && offsetof(NetworkMessageInfo, m_ViewID) == 12);

VORPEX_BEGIN_CLASS(RPC, "NuvraEngine", "RPC", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkPlayer, "NuvraEngine", "NetworkPlayer", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(index, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkViewID, "NuvraEngine", "NetworkViewID", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(a, kFieldPrivate)
    VORPEX_FIELD(b, kFieldPrivate)
    VORPEX_FIELD(c, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(NetworkMessageInfo, "NuvraEngine", "NetworkMessageInfo", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_TimeStamp, kFieldPrivate)
    VORPEX_FIELD(m_Sender, kFieldPrivate)
    VORPEX_FIELD(m_ViewID, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterNetworkApiClasses()
{
    RPC::VorpexClass();
    NetworkPlayer::VorpexClass();
    NetworkViewID::VorpexClass();
    NetworkMessageInfo::VorpexClass();
}
} // namespace NuvraEngine
