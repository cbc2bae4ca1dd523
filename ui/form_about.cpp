// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_about.h"

#include "ui/colors.h"
#include "ui/layout_font.h"
#include "ui/mail_link.h"
#include "base/physical_memory.h"
#include "ui/twips.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <cmath>
#include <optional>

namespace {

// The dialog's places are measured in MS Sans Serif; where that family is missing Qt falls back
// to another, usually wider, so each label grows to its text instead of clipping it.
enum class Fit { Grow, SizeToText, WrapToWidth };

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect, Fit fit,
                  const std::optional<QFont>& font = std::nullopt)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (font)
        label->setFont(*font);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(rect);
    switch (fit) {
    case Fit::Grow: label->resize(label->size().expandedTo(label->sizeHint())); break;
    case Fit::SizeToText: label->resize(label->sizeHint()); break;
    case Fit::WrapToWidth:
        label->setWordWrap(true);
        label->resize(rect.width(), label->heightForWidth(rect.width()));
        break;
    }
    return label;
}

QWidget* MakeLine(QWidget* parent, const char* name, quint32 color, const QRect& rect)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(rect);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ColorFromValue(color, parent->palette()));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

QFont SansSerif(qreal points)
{
    QFont font(LayoutFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

}   // namespace

QString FormatKilobytes(double kilobytes)
{
    const quint64 whole = kilobytes > 0 ? quint64(std::floor(kilobytes + 0.5)) : 0;
    const QString digits = QString::number(whole);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits[i];
    }
    return grouped;
}

QString VersionLine(const AppIdentity& identity)
{
    // The name as it stands on disk: "tsifrolov.exe" on Windows, "tsifrolov" on Linux,
    // where appending ".exe" would name a file that does not exist.
    return identity.FileName + QStringLiteral("  Версия ") + QString::number(identity.Major) + QLatin1Char('.')
           + QString::number(identity.Minor) + QLatin1Char('.') + QString::number(identity.Revision);
}

FormAbout::FormAbout(const AppIdentity& identity, const QIcon& icon, Shell& desktop, QWidget* parent)
    : FormAbout(identity, icon, desktop, parent, TotalPhysicalMemory)
{}

FormAbout::FormAbout(const AppIdentity& identity, const QIcon& icon, Shell& desktop, QWidget* parent,
                     MemoryQuery totalPhysicalMemory)
    : QDialog(parent), shell(desktop), memoryQuery(std::move(totalPhysicalMemory))
{
    setObjectName(QStringLiteral("FormAbout"));
    // A fixed dialog with a title bar only: no system menu, no close, minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(SansSerif(8.25));
    Load(identity, icon);
}

void FormAbout::Load(const AppIdentity& identity, const QIcon& icon)
{
    setWindowTitle(QStringLiteral("О программе ") + AppTitle());

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    const QRect pictureRect = TwipsRect(180, 240, 540, 540);
    picture1->move(pictureRect.topLeft());
    const QPixmap pixmap = icon.pixmap(QSize(32, 32));
    picture1->setPixmap(pixmap);
    picture1->resize(pixmap.isNull() ? pictureRect.size() : pixmap.deviceIndependentSize().toSize());

    QFont titleFont = SansSerif(9.75);
    titleFont.setBold(true);
    MakeLabel(this, "Label1", AppTitle(), TwipsRect(960, 240, 2910, 540), Fit::WrapToWidth, titleFont);

    MakeLabel(this, "Label4", VersionLine(identity), TwipsRect(960, 840, 2895, 195), Fit::Grow);
    MakeLabel(this, "Label3", QStringLiteral("© 2026, команда «Цифролова»"), TwipsRect(960, 1140, 2895, 195),
              Fit::Grow);
    QLabel* label2 = MakeLabel(this, "Label2", QStringLiteral("E-mail:"), TwipsRect(960, 1440, 555, 255), Fit::Grow);

    QFont linkFont = SansSerif(8.25);
    linkFont.setUnderline(true);
    auto* link = new MailLink(identity.Contact, this);
    link->setObjectName(QStringLiteral("LabelMailTo"));
    link->setFont(linkFont);
    link->setGeometry(TwipsRect(1560, 1440, 1095, 195));
    link->resize(link->sizeHint());
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, ColorFromValue(0x00FF0000u, palette()));
    link->setPalette(linkPalette);
    link->setToolTip(QStringLiteral("Отправить сообщение"));
    // The shell's answer is not looked at: there is nothing useful to tell the user.
    connect(link, &MailLink::Activated, this,
            [this, link] { this->shell.Open(QUrl(QStringLiteral("mailto:") + link->text(), QUrl::TolerantMode)); });
    labelMailTo = link;
    // A build with no contact address offers no link that would open an empty mail.
    if (identity.Contact.isEmpty()) {
        label2->hide();
        link->hide();
    }

    // An etched separator: the shadow line with the highlight drawn over its lower half.
    const QRect lineRect = TwipsRect(960, 1920, 4620 - 960, 0);
    line1 = MakeLine(this, "Line1", 0x80000010u, QRect(lineRect.left(), lineRect.top(), lineRect.width(), 2));
    line2 = MakeLine(this, "Line2", 0x80000014u, QRect(lineRect.left(), lineRect.top() + 1, lineRect.width(), 1));

    labelMemory = MakeLabel(this, "LabelMemory", QStringLiteral("Доступная физическая память:  000 000 000 КБ"),
                            TwipsRect(960, 2160, 3675, 195), Fit::SizeToText);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setFocus();
    // Esc reaches QDialog::reject, Enter the default button: both close the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    command1 = ok;
    QWidget::setTabOrder(labelMailTo, ok);

    ShowMemory();
}

void FormAbout::ShowMemory()
{
    const double kilobytes = double(memoryQuery ? memoryQuery() : 0) / 1024.0;
    labelMemory->setText(QStringLiteral("Доступная физическая память:  ") + FormatKilobytes(kilobytes)
                         + QStringLiteral(" КБ"));
    labelMemory->resize(labelMemory->sizeHint());
    FitWidth();
}

void FormAbout::FitWidth()
{
    // The design width, unless a wider stand-in font or a large memory figure needs more:
    // then the dialog widens, the separator with it, and the button keeps to the right.
    const int margin = Px(4755 - 4620);
    int right = 0;
    for (const QLabel* label : findChildren<QLabel*>())
        right = qMax(right, label->geometry().right() + 1);
    const int width = qMax(Px(4755), right + margin);
    const int extra = width - Px(4755);
    setFixedSize(width, Px(3330));
    line1->resize(Px(4620 - 960) + extra, line1->height());
    line2->resize(Px(4620 - 960) + extra, line2->height());
    command1->setGeometry(TwipsRect(3180, 2880, 1455, 315).translated(extra, 0));
}
