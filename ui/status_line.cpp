// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>

// A widget that only exists to be spoken; it draws nothing and takes no room.
class StatusNotice : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

// Qt calls this with an object's class name, then its base classes' names; a null return leaves
// the object to other factories or Qt's default. The names must match the Q_OBJECT classes
// exactly.
QAccessibleInterface* StatusLineFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("StatusLine"))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String("StatusNotice"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

}   // namespace

StatusLine::StatusLine(QLabel* status, QLabel* counter) : QWidget(status->parentWidget())
{
    // A static local is initialised once, so further status lines don't install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(StatusLineFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("StatusLine"));

    QWidget* parent = parentWidget();
    const QRect row = status->geometry().united(counter->geometry());
    setGeometry(0, row.top(), parent->width(), row.height());
    for (QLabel* label : {status, counter}) {
        // setParent() hides a widget and moves it to (0, 0), so the hidden flag and geometry are
        // read first and put back afterwards.
        const bool shown = !label->isHidden();
        const QRect r = label->geometry();
        label->setParent(this);
        // Only y changes, as the line starts at x 0: with the row's top at 300, a label at y 302
        // goes to 2.
        label->setGeometry(r.translated(0, -row.top()));
        label->setVisible(shown);
    }
    parent->installEventFilter(this);

    notice = new StatusNotice(this);
    notice->setObjectName(QStringLiteral("StatusNotice"));
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();

    turnOver.setSingleShot(true);
    // Zero interval: pending is cleared once control is back in the event loop. Until then, "A"
    // followed by "B" is announced as "A B".
    turnOver.setInterval(0);
    connect(&turnOver, &QTimer::timeout, this, [this] { pending.clear(); });
}

void StatusLine::Announce(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    pending = pending.isEmpty() ? text : pending + QLatin1Char(' ') + text;
    turnOver.start();
    // show() does nothing on a widget already shown, so it is hidden first.
    notice->hide();
    notice->setAccessibleName(pending);
    notice->show();
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    // The width follows the client area's, which changes with the phase of the game.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resize(parentWidget()->width(), height());
    return QWidget::eventFilter(watched, event);
}

#include "status_line.moc"
