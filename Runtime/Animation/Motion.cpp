/*
 * Relays a motion's change or deletion to its linked users, and registers the class with a
 * transfer that adds no data to the base class's.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
void Motion::NotifyUsersOfModification()
{
    m_UserList.SendMessage(kOnDidModifyMotion, MessageData());
}

void Motion::NotifyUsersOfDeletionAndClear()
{
    m_UserList.SendMessage(kOnDidDeleteMotion, MessageData());
    // Must follow the send: an emptied list would leave nobody to notify.
    m_UserList.Clear();
}

template <class TransferFunction> void Motion::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Motion)
} // namespace Nuvra
