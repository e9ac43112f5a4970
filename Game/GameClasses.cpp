#include "Game/GameClasses.h"

#include "Game/Core/ContentProbe.h"
#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonLog.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"

namespace Game
{
void RegisterGameClasses()
{
    ContentProbe::VorpexClass();
    JsonLog::VorpexClass();
    JsonValueNode::VorpexClass();
    JsonObjectNode::VorpexClass();
    JsonArrayNode::VorpexClass();
}
} // namespace Game
