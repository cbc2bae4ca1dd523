// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/font_on_show.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

namespace {

class FontOnShow : public QObject {
public:
    FontOnShow(QWidget* widget, const QFont& shown) : QObject(widget), font(shown) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Not at Polish: showing the window polishes the controls of its hidden frames too.
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setFont(font);
            deleteLater();
        }
        return false;
    }

private:
    QFont font;
};

}   // namespace

void SetFontWhenShown(QWidget* widget, const QFont& font)
{
    if (widget->isVisible())
        widget->setFont(font);
    else
        new FontOnShow(widget, font);
}
