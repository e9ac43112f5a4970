#pragma once
// The engine's messages, one static MessageIdentifier each (the list is
// MessageIdentifiers.def). Their IDs are -1 until CreateMessageHandler
// numbers them (MessageHandler.h).
//
//   gameObject.SendMessageAny(kOnLayersChanged, MessageData{});
//   kOnCollisionEnter.m_MessageID;   // 17 once numbered

#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageIdentifier.h"

#include <cstddef>

namespace Nuvra
{
// Parameter classes that stored data names but no class of this program
// registers.
constexpr int32_t kJointBreak2DParameterClassID = 230;
constexpr int32_t kBillboardParameterClassID = 226;

#define NUVRA_MESSAGE(identifier, name, parameterType, options, scriptParameterClass) \
    extern MessageIdentifier identifier;
#include "Runtime/Objects/MessageIdentifiers.def"
#undef NUVRA_MESSAGE

// Every identifier in declaration order. The records are constant-initialised,
// so the list is complete before any start-up code runs; IDs are written by
// InitializeMessageIdentifiers on the main thread during start-up only.
size_t GetMessageIdentifierCount();
MessageIdentifier& GetMessageIdentifierAt(size_t index);
} // namespace Nuvra
