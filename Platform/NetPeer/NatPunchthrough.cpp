/*
 * Asks a facilitator for paths to other peers and turns its answers into NAT identifiers that look
 * as if the transport had raised them. OpenNat stores the facilitator and sends the request;
 * Peer::Receive later shows each packet to OnReceive, which passes it on, drops it or rewrites it
 * in place. NatOpenAnswer fixes the field order that the writer and the reader of an answer share.
 */
#include "Platform/NetPeer/NatPunchthrough.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra::Net
{
void NatOpenAnswer::Write(BitStream& out) const
{
    out.Write(static_cast<uint8_t>(ID_NAT_OPEN_ANSWER));
    out.Write(static_cast<uint8_t>(outcome));
    out.Write(static_cast<uint8_t>(initiator ? 1 : 0));
    out.Write(other.g);
    out.Write(address.binaryAddress);
    out.Write(address.port);
}

bool NatOpenAnswer::Read(BitStream& in)
{
    uint8_t id = 0, outcomeByte = 0, initiatorByte = 0;
    uint64_t guid = 0;
    uint32_t binary = 0;
    uint16_t port = 0;
    // The fields go into locals first, so a short message or an outcome above kNatOpenFailed
    // leaves the answer unchanged.
    if (!in.Read(id) || id != ID_NAT_OPEN_ANSWER || !in.Read(outcomeByte) || !in.Read(initiatorByte) ||
        !in.Read(guid) || !in.Read(binary) || !in.Read(port) || outcomeByte > kNatOpenFailed)
        return false;
    outcome = static_cast<NatOpenOutcome>(outcomeByte);
    initiator = initiatorByte != 0;
    other = PeerGUID{guid};
    address = SystemAddress{binary, port, 0xFFFF};
    return true;
}

bool NatPunchthroughClient::OpenNat(Peer& peer, PeerGUID target, const SystemAddress& facilitator)
{
    // Stored before the send, because OnReceive drops an answer that comes from another address.
    m_Facilitator = facilitator;
    BitStream request;
    request.Write(static_cast<uint8_t>(ID_NAT_OPEN_REQUEST));
    request.Write(target.g);
    return peer.Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

bool NatPunchthroughClient::OnReceive(Peer& peer, Packet& packet)
{
    if (packet.length == 0 || packet.data[0] != ID_NAT_OPEN_ANSWER)
        return false;
    if (!(packet.systemAddress == m_Facilitator))
    {
        LogString(FormatString("Dropped a NAT answer from %s, which is not the facilitator",
                               packet.systemAddress.ToString().c_str())
                      .c_str());
        // True makes Receive free the packet, so the application doesn't see it.
        return true;
    }
    BitStream in(packet.data, packet.length, false);
    NatOpenAnswer answer;
    if (!answer.Read(in))
    {
        ErrorString(FormatString("Dropped a truncated message %d from %s", ID_NAT_OPEN_ANSWER,
                                 packet.systemAddress.ToString().c_str())
                        .c_str());
        return true;
    }
    BitStream out;
    switch (answer.outcome)
    {
    case kNatOpened:
        // Our side of the path; the other side sends its own towards us.
        peer.SendPunchDatagram(answer.address);
        out.Write(static_cast<uint8_t>(ID_NAT_PUNCHTHROUGH_SUCCEEDED));
        out.Write(static_cast<uint8_t>(answer.initiator ? 1 : 0));
        // The packet now seems to come from the punched address, not from the facilitator.
        packet.systemAddress = answer.address;
        packet.guid = answer.other;
        break;
    case kNatTargetNotConnected:
        out.Write(static_cast<uint8_t>(ID_NAT_TARGET_NOT_CONNECTED));
        out.Write(answer.other.g);
        break;
    case kNatOpenFailed:
        out.Write(static_cast<uint8_t>(ID_NAT_PUNCHTHROUGH_FAILED));
        out.Write(answer.initiator);
        packet.guid = answer.other;
        break;
    }
    // Returning false lets later plug-ins and the caller of Receive see the rewritten packet. It
    // is rewritten after HandleSingleMessage has run, so the refusal of transport identifiers
    // doesn't touch it.
    Peer::ReplacePacketData(packet, out.GetData(), out.GetNumberOfBytesUsed());
    return false;
}
} // namespace Nuvra::Net
