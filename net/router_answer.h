// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading what a home router says: its outside address and the mapping it reports. These
// are a peer's bytes (any device on the local network may answer), so each is read
// strictly and bounded; Qt Core only, so that it is fuzzed on its own.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum class OutsideAddressKind {
    Invalid,    // not a plain dotted IPv4 address
    Public,     // reachable from the internet
    Private,    // 10/8, 172.16/12, 192.168/16: a second router stands in front
    Shared,     // 100.64/10: the provider's shared address (carrier-grade NAT)
    Reserved,   // 0/8, 127/8, 169.254/16, multicast and above: no address to give
};

// A dotted IPv4 address as text, four decimal parts of 0..255 and nothing else; false for
// anything else.
bool ReadIPv4(const QByteArray& text, quint32* address);
OutsideAddressKind ClassifyOutsideAddress(const QByteArray& text);

// Whether the router's entry for our outside port forwards to this computer's port: its
// internal client must be our own address and its internal port ours.
bool MappingIsOurs(const QByteArray& internalClient, const QByteArray& internalPort, const QByteArray& ownAddress,
                   quint16 ownPort);

// A router's reason for the player: printable ASCII only, at most maxChars, so nothing it
// sends can shape the status line.
QString PlainReason(const QByteArray& text, int maxChars = 80);
