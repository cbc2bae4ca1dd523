// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Tells a screen reader on the Linux accessibility bus (AT-SPI) that the window's
// default button is about to move from `lost` to `gained` (either may be null): the
// `is-default` state change of each, as an AT-SPI bridge sends it. Qt raises the change
// as a QAccessible event, but its bridge forwards state changes of a few other states
// only, and a reader that keeps the states it fetched would name the former default
// for good. Does nothing while no reader listens, without the bus, and off Linux;
// never waits on the bus.
void TellDefaultButtonChange(QWidget* lost, QWidget* gained);
