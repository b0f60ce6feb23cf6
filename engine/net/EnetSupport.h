// What the ENet transports share: one process-wide library start, address texts, and the two
// channels (0 reliable and ordered, 1 unreliable sequenced). Only engine/net includes ENet.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetCodes.h"

namespace engine::enet_support {

constexpr size_t CHANNEL_COUNT = 2;
// The disconnect data the server sends when it closes a connection itself; a silent peer
// reports 0 instead.
constexpr uint32_t SERVER_CLOSE = 1;

// True when ENet is usable (it is started once, on first use).
bool Initialize();
std::string HostText(const ENetAddress& address);
// Socket buffers for a host that serves hundreds of peers: a burst of a busy moment waits in
// the kernel instead of being dropped there.
constexpr int BUSY_SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;
void UseBusySocketBuffers(ENetHost* host);
// ENet drops unreliable packets at random while a peer's round trips vary, which on a busy
// host they always do: the stream records are few and small, so every one goes out. Configured
// on one side, the other side follows.
void KeepEveryUnreliablePacket(ENetPeer* peer);
// Queues the bytes on the peer's channel for `delivery`; false when the peer refuses them.
bool Send(ENetPeer* peer, const std::vector<uint8_t>& bytes, Delivery delivery);
// One packet queued for every peer of `peers` (ENet counts its references); the peers that
// refuse it are skipped.
void SendToAll(const std::vector<ENetPeer*>& peers, const std::vector<uint8_t>& bytes,
               Delivery delivery);

}  // namespace engine::enet_support
