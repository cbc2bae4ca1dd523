// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The connection with its socket's state and send replaced by plain fields: what the writer
// puts on the wire lands in Sent.

#include "net/peer_link.h"
#include "tests/rules/session_view.h"

class FakeLink : public PeerLink {
public:
    explicit FakeLink(FakeControls& into) : c(into) {}

protected:
    int SocketState() const override { return c.SocketStateValue; }
    void Write(const QString& message) override { c.Sent << message; }

private:
    FakeControls& c;
};
