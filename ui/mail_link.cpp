// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mail_link.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// Shows an address as a link and emits Activated when it is used; what happens then is up to
// whoever connects to the signal. A left press, Enter or Space, and a screen reader's press action
// all end in that same signal. The constructor of the first link installs the factory that gives
// Qt the accessible object.
class MailLinkAccessible : public QAccessibleWidget {
public:
    explicit MailLinkAccessible(MailLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; otherwise the address shown is the name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const MailLink*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // Press is put ahead of the actions the base class offers, which doAction passes back to it.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<MailLink*>(widget())->Activated();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* MailLinkFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("MailLink") && object && object->isWidgetType())
        return new MailLinkAccessible(static_cast<MailLink*>(object));
    return nullptr;
}

}   // namespace

MailLink::MailLink(const QString& address, QWidget* parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(MailLinkFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The address is drawn as it stands, never parsed as rich text, and the label as a whole acts
    // as the link.
    setTextFormat(Qt::PlainText);
    setText(address);
    // A label takes no focus by default, and without it the keys below would never arrive.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void MailLink::mousePressEvent(QMouseEvent* event)
{
    // On the press, not the release, and only for the left button.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit Activated();
        return;
    }
    QLabel::mousePressEvent(event);
}

void MailLink::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Enter or
    // Ctrl+Space goes on to QLabel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // An accepted key stops here, so Enter doesn't also press a dialog's default button.
        event->accept();
        emit Activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void MailLink::paintEvent(QPaintEvent* event)
{
    // The text comes first, so the focus rectangle is drawn over it.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The dotted rectangle of a focused link, so a keyboard user sees where the focus is.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
