// SPDX-License-Identifier: GPL-3.0-or-later
// A privileged start takes no plugin path from the user: neither from the environment nor
// from Qt's command-line options.

#include "app/secure_start.h"

#include <QTest>

class SecureStartTest : public QObject {
    Q_OBJECT
private slots:
    void codePathsDropped();
};

void SecureStartTest::codePathsDropped()
{
    QVERIFY(!StartedPrivileged());  // an ordinary test process
    const QByteArrayList dropped{"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "GTK_MODULES",
                                 "GIO_EXTRA_MODULES", "LIBGL_DRIVERS_PATH"};
    for (const QByteArray& name : dropped)
        qputenv(name.constData(), "/tmp/elsewhere");
    qputenv("DISPLAY", ":7");  // what the window needs stays
    char name[] = "tsifrolov", option[] = "-platformpluginpath", path[] = "/tmp/elsewhere";
    char* argv[] = {name, option, path, nullptr};
    int argc = 3;

    DropCodePaths(argc, argv);

    for (const QByteArray& var : dropped)
        QVERIFY2(!qEnvironmentVariableIsSet(var.constData()), var.constData());
    QCOMPARE(qgetenv("DISPLAY"), QByteArray(":7"));
    QCOMPARE(argc, 1);
    QCOMPARE(argv[0], name);
    QCOMPARE(argv[1], nullptr);
}

QTEST_GUILESS_MAIN(SecureStartTest)
#include "secure_start_test.moc"
