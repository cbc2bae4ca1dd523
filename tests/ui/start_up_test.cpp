// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up defers or takes ready-made: the window icon from stored pixels, the bold
// face of the boxes only once they are shown, no face but the layout's, and the first
// start's settings file once the window is on the screen.
#include "base/app_identity.h"
#include "settings/settings_file.h"
#include "ui/font_on_show.h"
#include "ui/layout_controls.h"
#include "ui/main_window.h"
#include "ui/window_icon.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The font files this process has mapped: a face Qt has loaded.
QSet<QString> MappedFonts()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QSet<QString> files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    static const QRegularExpression font(QStringLiteral("\\s(/\\S+\\.(?:ttf|otf|ttc|pfb|pfa|t1))$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch m = font.match(QString::fromLocal8Bit(line));
        if (m.hasMatch())
            files << m.captured(1);
    }
    return files;
}

}   // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void noFaceButTheLayouts();   // first: nothing else in this process has loaded a face
    void iconPixelsMatchTheirPngs();
    void fontComesWithTheFirstShow();
};

void StartUpTest::iconPixelsMatchTheirPngs()
{
    // The build makes the .rgba files from the PNGs (cmake/icon_files.py); they must be
    // what Qt itself makes of the PNG, rounding included.
    Q_INIT_RESOURCE(ui_resources);
    const QIcon icon = WindowIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    for (const auto& [side, png] :
         {std::pair{32, ":/icons/tsifrolov.png"}, std::pair{64, ":/icons/tsifrolov-64.png"}}) {
        const QImage expected = QImage(QLatin1String(png))
                                    .convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown =
            icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown.size(), QSize(side, side));
        // Pixel by pixel: the PNG also carries a colour space, which the stored pixels do not.
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                differing += shown.pixel(x, y) != expected.pixel(x, y);
        QVERIFY2(differing == 0, png);
    }
}

void StartUpTest::fontComesWithTheFirstShow()
{
    QWidget window;
    auto* frame = new QGroupBox(&window);
    auto* box = new QLineEdit(frame);
    auto* hiddenBox = new QLineEdit(frame);
    hiddenBox->hide();
    frame->hide();
    QFont bold = window.font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1.5);
    SetFontWhenShown(box, bold);
    SetFontWhenShown(hiddenBox, bold);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!box->font().bold());   // its frame is still hidden
    frame->show();
    QCOMPARE(box->font(), bold);
    QVERIFY(!hiddenBox->font().bold());
    hiddenBox->show();
    QCOMPARE(hiddenBox->font(), bold);
    // Hidden again and shown again: the font it has stays.
    frame->hide();
    box->setFont(window.font());
    frame->show();
    QCOMPARE(box->font(), window.font());
    // Shown already: at once.
    QFont other = bold;
    other.setItalic(true);
    SetFontWhenShown(box, other);
    QCOMPARE(box->font(), other);
}

// The window up and painted has loaded the layout's face and no other: the menu bar is
// as tall as the desktop makes it without the desktop's face. And a first start writes
// its settings file after the first paint, not before it.
void StartUpTest::noFaceButTheLayouts()
{
#ifndef Q_OS_LINUX
    QSKIP("reads /proc/self/maps");
#else
    const QSet<QString> before = MappedFonts();
    QVERIFY(QFontMetrics(LayoutFont(8.25, false)).height() > 0);
    const QSet<QString> layout = MappedFonts() - before;
    QVERIFY2(!layout.isEmpty(), "no font file mapped: faces are not read from files here");

    QTemporaryDir dir;
    const AppIdentity id{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11};
    FormMain form(id);
    const QString ini = SettingsFile(id).Path();
    QVERIFY(!QFile::exists(ini));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(QFile::exists(ini));
    QCOMPARE(MappedFonts() - before, layout);
#endif
}

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
