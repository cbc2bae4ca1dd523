// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/app_identity.h"

#include <QCoreApplication>
#include <QFileInfo>

AppIdentity AppIdentity::Running()
{
    AppIdentity id;
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    id.Dir = exe.absolutePath();
    id.FileName = exe.fileName();
    id.BaseName = exe.completeBaseName();
    id.Major = TSIF_VERSION_MAJOR;
    id.Minor = TSIF_VERSION_MINOR;
    id.Revision = TSIF_VERSION_REVISION;
    id.Contact = QStringLiteral(TSIF_CONTACT_EMAIL);
#ifdef TSIF_INSTALL_MARKER
    // The install step puts this file at a place fixed relative to the executable's own
    // directory, whatever the prefix; a build folder or a copied folder has none.
    id.Installed = QFileInfo(id.Dir + QStringLiteral("/" TSIF_INSTALL_MARKER)).isFile();
#endif
    return id;
}

QString AppTitle()
{
    return QStringLiteral("Цифролов");
}
