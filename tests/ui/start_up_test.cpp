// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up defers or takes ready-made: the window icon from stored pixels, and the
// bold face of the boxes only once they are shown.
#include "ui/font_on_show.h"
#include "ui/window_icon.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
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
    for (const auto& [side, png] : {std::pair{32, ":/icons/tsifrolov.png"}, std::pair{64, ":/icons/tsifrolov-64.png"}}) {
        const QImage expected = QImage(QLatin1String(png))
                                    .convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
