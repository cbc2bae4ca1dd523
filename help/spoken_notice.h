// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A widget that only exists to be spoken: shown anew with a text as its name, it is a
// notification, which a screen reader speaks whichever object has the focus. It draws
// nothing and takes no room.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    // Nothing while no screen reader listens, or for a blank text.
    void Say(const QString& text);
};
