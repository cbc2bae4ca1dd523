// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Who the running program is: where its executable lives, under what name, and
// which release it is. Settings, help and About take it from here, so a test can
// hand them an identity of its own (its own directory, a name such as "game").
struct AppIdentity {
    QString Dir;        // the executable's directory, without a trailing separator
    QString BaseName;   // the executable's file name without its extension
    QString FileName;   // the executable's file name as it stands on disk
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    // Installed from the package or by cmake --install, rather than a portable copy (the
    // build folder, a folder copied anywhere); such a copy writes nothing beside itself.
    bool Installed = false;
    // The address the About dialog offers for mail; empty where the publisher has set
    // none, and then the dialog shows no mail link.
    QString Contact = {};

    // The running executable, with the version of this build.
    static AppIdentity Running();
};

// "Цифролов", the title of the window, the message boxes and the About dialog.
QString AppTitle();
