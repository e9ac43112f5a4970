#pragma once
// NAT punch-through between two peers that both keep a connection to a
// facilitator: the client asks the facilitator to open a path to a server
// GUID; the facilitator tells both sides each other's address as it sees
// them, and each side sends a datagram towards the other from its own
// socket, so that the address translators in front of them let the other's
// connect through. The client plug-in turns the facilitator's answers into
// the peer's NAT identifiers as if the transport had raised them:
//
//   74 (ID_NAT_PUNCHTHROUGH_SUCCEEDED) from the punched address, byte 1
//      nonzero on the side that asked;
//   69 (ID_NAT_TARGET_NOT_CONNECTED) from the facilitator, the target GUID;
//   73 (ID_NAT_PUNCHTHROUGH_FAILED) from the facilitator, the bit set on the
//      side that asked.
//
//   NatPunchthroughClient nat;
//   peer.AttachPlugin(&nat);
//   nat.OpenNat(peer, serverGuid, facilitator);    // once connected to it
//
// Everything read from the facilitator is checked against the bytes left.

#include "Platform/NetPeer/Peer.h"

namespace Nuvra::Net
{
// The facilitator's own messages (client and server of the punch-through).
enum NatMessageID : uint8_t
{
    ID_NAT_OPEN_REQUEST = 66, // client: uint64 target GUID
    ID_NAT_OPEN_ANSWER = 67,  // facilitator: outcome, initiator, GUID, address, port
};

enum NatOpenOutcome : uint8_t
{
    kNatOpened = 0,
    kNatTargetNotConnected = 1,
    kNatOpenFailed = 2,
};

// One answer of the facilitator, as written and read on the wire.
struct NatOpenAnswer
{
    NatOpenOutcome outcome = kNatOpenFailed;
    bool initiator = false;
    PeerGUID other;        // the other side (the target for the asker)
    SystemAddress address; // the other side's address as the facilitator sees it

    void Write(BitStream& out) const;
    // False when the message runs short or names an unknown outcome.
    bool Read(BitStream& in);
};

class NatPunchthroughClient : public PeerPlugin
{
public:
    // Answers are taken only from this facilitator: anyone else's would make
    // this side connect wherever they say.
    void SetFacilitator(const SystemAddress& facilitator) { m_Facilitator = facilitator; }
    const SystemAddress& GetFacilitator() const { return m_Facilitator; }
    // Asks the facilitator for a path to `target` (and takes it as the
    // facilitator); false when the request could not be sent.
    bool OpenNat(Peer& peer, PeerGUID target, const SystemAddress& facilitator);

    bool OnReceive(Peer& peer, Packet& packet) override;

private:
    SystemAddress m_Facilitator;
};
} // namespace Nuvra::Net
