// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include "ui/announcements.h"
#include "ui/multi_line_text_box.h"
#include "ui/status_line.h"

#include <QAccessible>
#include <QGroupBox>
#include <QKeyEvent>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct LabelOf {
    const char* control;
    const char* label;
};

// Each text box and the label beside it. A buddy, rather than a copied name, keeps
// the announced name right when a caption changes during play.
constexpr LabelOf Labels[] = {
    {"TextGameNew", "Label1_2"},
    {"TextMeNum", "Label1_0"},
    {"TextIPMe", "Label4"},
    {"TextIPAdver", "Label3"},
    {"TextIPOutside", "Label6"},
    {"TextLenOfNum", "Label5"},
    {"TextMessageFromMe", "Label2_0"},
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
        std::stable_sort(line.begin(), line.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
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

// The arrow keys in the pair choose the other button as the mouse does: the focus goes to
// it, then it is clicked, so that the click's handler can move the focus on. Qt clicks
// first and moves the focus after, which undid the handler's move.
class RolePairKeys : public QObject {
public:
    RolePairKeys(QRadioButton* first, QRadioButton* second) : QObject(first), pair{first, second}
    {
        for (QRadioButton* b : pair)
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                           || key->key() == Qt::Key_Right;
        if (!arrow || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QRadioButton* other = watched == pair[0] ? pair[1] : pair[0];
        if (!other->isEnabled() || !other->isVisible())
            return true;
        other->setFocus(Qt::TabFocusReason);
        other->click();
        return true;
    }

private:
    std::array<QRadioButton*, 2> pair;
};

// Only the selected button of the pair is a Tab stop, wherever code or the user moved the
// selection, and the pair stands at one place in the Tab order; the arrow keys move
// within it, as Qt does for exclusive buttons. Qt moves the Tab stop itself only once a
// button has had the focus, so a role selected by the settings would leave Tab on the other one.
void OneTabStop(QRadioButton* first, QRadioButton* second)
{
    QWidget::setTabOrder(first, second);
    if (first->property("oneTabStop").toBool())
        return;
    first->setProperty("oneTabStop", true);
    const auto follow = [first, second] {
        for (QRadioButton* b : {first, second})
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* b : {first, second})
        QObject::connect(b, &QAbstractButton::toggled, b, follow);
    follow();
    new RolePairKeys(first, second);
}

QString WithoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1String("\x01"), QLatin1String("&"));
    return text;
}

template <class T> T* Named(QWidget* form, const char* name)
{
    return form->findChild<T*>(QLatin1String(name));
}

// The name of a frame and of its text boxes that no label names (Qt names those by the
// frame's caption as it stands, trailing blank and all).
void NameByCaption(QGroupBox* frame)
{
    const QString name = WithoutMnemonic(frame->title()).trimmed();
    frame->setAccessibleName(name);
    const auto children = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractScrollArea*>(w))
            continue;
        const bool labelled = std::any_of(children.cbegin(), children.cend(), [w](QWidget* other) {
            auto* label = qobject_cast<QLabel*>(other);
            return label && label->buddy() == w;
        });
        if (!labelled)
            w->setAccessibleName(name);
    }
}

}   // namespace

void SetFrameTitle(QGroupBox* frame, const QString& title)
{
    frame->setTitle(title);
    NameByCaption(frame);
}

void SetLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text.trimmed());
}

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
        if (frame->objectName().startsWith(QLatin1String("Frame"))) {
            OrderTabs(frame);
            NameByCaption(frame);
        }
    }
    auto* server = Named<QRadioButton>(form, "OptionServer_0");
    auto* client = Named<QRadioButton>(form, "OptionServer_1");
    if (server && client)
        OneTabStop(server, client);

    // The menu bar and every menu carry a name, as the frames carry their captions.
    if (auto* bar = form->findChild<QMenuBar*>())
        bar->setAccessibleName(QStringLiteral("Главное меню"));
    const auto menus = form->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        menu->setAccessibleName(WithoutMnemonic(menu->title()));

    auto* status = Named<QLabel>(form, "LabelStatus_0");
    auto* counter = Named<QLabel>(form, "LabelStatus_1");
    auto* fromMe = Named<MultiLineTextBox>(form, "TextFromMe");
    auto* fromAdver = Named<MultiLineTextBox>(form, "TextFromAdver");
    auto* chat = Named<MultiLineTextBox>(form, "TextMessageFromAdver");
    auto* chatLabel = Named<QLabel>(form, "Label2_1");
    // Again for controls built since the last call; what exists already is kept.
    auto* line = form->findChild<StatusLine*>();
    if (!line && status && counter)
        line = new StatusLine(status, counter);
    if (line && !line->findChild<Announcements*>() && fromMe && fromAdver && chat && chatLabel)
        new Announcements(*line, *fromMe, *fromAdver, *chat, *chatLabel, line);
}

namespace {

StatusLine* LineOf(QWidget* form)
{
    return form->findChild<StatusLine*>();
}

// What the net layer puts in the status line when the connection is made, lost or fails.
bool ConnectionNews(const QString& status)
{
    return status == u"Соединение установлено" || status == u"Соединение отсутствует"
           || status.startsWith(u"Нет соединения") || status.startsWith(u"Порт ");
}

}   // namespace

void AnnounceFrame(QWidget* form, const QGroupBox* frame)
{
    StatusLine* line = LineOf(form);
    auto* status = Named<QLabel>(form, "LabelStatus_0");
    if (!line || !frame || !status || !QAccessible::isActive())
        return;
    line->Announce(frame->title().trimmed() + QStringLiteral(". ") + status->text());
}

void Announce(QWidget* form, const QString& text)
{
    StatusLine* line = LineOf(form);
    if (line && QAccessible::isActive())
        line->Announce(text);
}

void AnnounceConnectionStatus(QWidget* form, const QString& status)
{
    StatusLine* line = LineOf(form);
    if (line && ConnectionNews(status) && QAccessible::isActive())
        line->Announce(status);
}
