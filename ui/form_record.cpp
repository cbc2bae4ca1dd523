// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_record.h"

#include "base/app_identity.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows the statistics of games against the computer as a table, one row for each number length
// and opponent with games played. The constructor builds the widgets, calls Fill to read the
// record, and only then measures the table to set its smallest size. Clear asks for consent,
// empties the stored record and calls Fill again. The column order here is shared by the headers,
// the cells made in Fill and the texts that RowTexts joins, so a change to one must be made in
// all.
const char* const Columns[] = {"Цифр", "Соперник", "Игр", "Побед", "Ничьих", "Поражений", "Лучшая победа"};

}   // namespace

// Any number other than 1 and 2 gets the ordinary opponent's name, 0 included.
QString OpponentName(int opponent)
{
    switch (opponent) {
    case 1: return QStringLiteral("Сильный");
    case 2: return QStringLiteral("Мастер");
    default: return QStringLiteral("Обычный");
    }
}

FormRecord::FormRecord(GameRecordFile& recordFile, std::function<bool()> askClear, QWidget* parent)
    : QDialog(parent), file(recordFile), confirmClear(std::move(askClear))
{
    setObjectName(QStringLiteral("FormRecord"));
    setWindowTitle(QStringLiteral("Статистика - ") + AppTitle());
    setAccessibleName(QStringLiteral("Статистика"));

    auto* caption = new QLabel(QStringLiteral("Игры с компьютером"), this);
    caption->setObjectName(QStringLiteral("LabelCaption"));
    caption->setTextFormat(Qt::PlainText);

    labelEmpty = new QLabel(QStringLiteral("Игр с компьютером ещё не было."), this);
    labelEmpty->setObjectName(QStringLiteral("LabelEmpty"));
    labelEmpty->setTextFormat(Qt::PlainText);

    table = new QTableWidget(0, int(std::size(Columns)), this);
    table->setObjectName(QStringLiteral("TableRecord"));
    QStringList headers;
    for (const char* c : Columns)
        headers << QString::fromUtf8(c);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);   // Tab leaves the table for the buttons
    table->setAccessibleName(QStringLiteral("Игры с компьютером"));
    table->setAccessibleDescription(
        QStringLiteral("По строке на длину числа и соперника; лучшая победа - наименьшее число Ваших ходов"));
    caption->setBuddy(table);

    commandClear = new QPushButton(QStringLiteral("Очистить"), this);
    commandClear->setObjectName(QStringLiteral("CommandClear"));
    // A push button in a dialog becomes the default while it has the focus, so Enter would clear
    // the record. This way Enter stays with the close button.
    commandClear->setAutoDefault(false);
    connect(commandClear, &QPushButton::clicked, this, &FormRecord::Clear);
    auto* commandClose = new QPushButton(QStringLiteral("Закрыть"), this);
    commandClose->setObjectName(QStringLiteral("CommandClose"));
    commandClose->setDefault(true);
    connect(commandClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(commandClear);
    buttons->addWidget(commandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(labelEmpty);
    layout->addWidget(table);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // as small as its rows, and no larger

    // Needs labelEmpty, table and commandClear to exist already, and must come before the
    // measuring below, which depends on the rows and their texts.
    Fill();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->resizeColumnsToContents();
    // Rows past those shown bring the vertical scroll bar, which takes its width from the
    // columns: the last header would be cut and a horizontal bar appear.
    constexpr int ShownRows = 6;
    int width = table->horizontalHeader()->length() + 2 * table->frameWidth();
    // Six rows fit without the bar; a seventh adds its width.
    if (table->rowCount() > ShownRows)
        width += table->verticalScrollBar()->sizeHint().width();
    table->setMinimumWidth(width);
    table->setMinimumHeight(table->horizontalHeader()->height()
                            + ShownRows * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
    commandClose->setFocus();
}

void FormRecord::Fill()
{
    // Read anew on each call, so after Clear the rows show what the file holds, whether or not the
    // write succeeded.
    const GameRecord record = file.Read();
    table->setRowCount(0);
    for (int length = 1; length <= 8; ++length) {
        for (int opponent = 0; opponent < kRecordOpponents; ++opponent) {
            const RecordLine& r = record.Line(length, opponent);
            if (r.Games == 0)
                continue;
            // Unplayed lines are skipped, so the row cannot be worked out from length and
            // opponent: if only lengths 4 and 5 against opponent 0 have games, they take rows 0
            // and 1.
            const int row = table->rowCount();
            table->insertRow(row);
            const QStringList cells = {QString::number(length),
                                       OpponentName(opponent),
                                       QString::number(r.Games),
                                       QString::number(r.Wins),
                                       QString::number(r.Draws),
                                       QString::number(r.Losses),
                                       r.FewestMoves > 0 ? QString::number(r.FewestMoves) : QStringLiteral("-")};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Column 1 holds the opponent's name, the one text among figures.
                item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                // The table takes ownership of the item; setRowCount(0) deletes it at the next
                // Fill.
                table->setItem(row, c, item);
            }
        }
    }
    const bool empty = table->rowCount() == 0;
    labelEmpty->setVisible(empty);
    commandClear->setEnabled(!empty);
    if (!empty)
        table->setCurrentCell(0, 0);
}

void FormRecord::Clear()
{
    // Without a confirmClear function the record is cleared unasked.
    if (confirmClear && !confirmClear())
        return;
    const bool written = file.UpdateNowOrNever([](GameRecord& record) { record.Lines = {}; });
    // Runs before the result is looked at, because Fill hides labelEmpty when rows remain and
    // would hide the error message with it.
    Fill();
    if (!written) {
        // The old record stays, whole, in its file.
        labelEmpty->setText(file.WriteError());
        labelEmpty->show();
    }
}

// Gives the rows as displayed, not as stored, such as "4 Мастер 10 6 1 3 5". It relies on Fill
// having put an item in every column, since item returns null for a cell without one.
QStringList FormRecord::RowTexts() const
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}
