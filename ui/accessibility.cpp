// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace {

struct LabelOf {
    const char* control;
    const char* label;
};

// Each text box and the label beside it. A buddy, rather than a copied name, keeps
// the announced name right when a caption changes during play.
constexpr LabelOf Labels[] = {
    {"TextGameNew", "Label1_2"},       {"TextMeNum", "Label1_0"},
    {"TextIPMe", "Label4"},            {"TextIPAdver", "Label3"},
    {"TextLenOfNum", "Label5"},        {"TextMessageFromMe", "Label2_0"},
    {"TextMessageFromAdver", "Label2_1"},
};

struct DescriptionOf {
    const char* control;
    const char* text;
};

// The guess box and the log of a frame share its caption as their name; the log
// says what it lists.
const DescriptionOf Descriptions[] = {
    {"TextFromMe", "Ваши ходы"},
    {"TextFromAdver", "Ходы соперника"},
};

// Rows first: a control belongs to the row whose first control its middle lies beside.
QList<QWidget*> ReadingOrder(QList<QWidget*> stops)
{
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    QList<QWidget*> ordered;
    auto row = stops.begin();
    while (row != stops.end()) {
        const QRect first = (*row)->geometry();
        const auto end = std::find_if(row, stops.end(),
                                      [&](const QWidget* w) { return w->geometry().center().y() > first.bottom(); });
        QList<QWidget*> line(row, end);
        std::stable_sort(line.begin(), line.end(),
                         [](const QWidget* a, const QWidget* b) { return a->geometry().left() < b->geometry().left(); });
        ordered += line;
        row = end;
    }
    return ordered;
}

void OrderTabs(QGroupBox* frame)
{
    QList<QWidget*> stops;
    const auto children = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    }
    const QList<QWidget*> ordered = ReadingOrder(stops);
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

} // namespace

void SetUpAccessibility(QWidget* form)
{
    for (const LabelOf& pair : Labels) {
        auto* control = form->findChild<QWidget*>(QLatin1String(pair.control));
        auto* label = form->findChild<QLabel*>(QLatin1String(pair.label));
        if (control && label)
            label->setBuddy(control);
    }
    for (const DescriptionOf& d : Descriptions) {
        if (auto* control = form->findChild<QWidget*>(QLatin1String(d.control)))
            control->setAccessibleDescription(QString::fromUtf8(d.text));
    }
    const auto frames = form->findChildren<QGroupBox*>();
    for (QGroupBox* frame : frames) {
        if (frame->objectName().startsWith(QLatin1String("Frame")))
            OrderTabs(frame);
    }
}
