// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The e-mail address of the About dialog as a link: the left mouse button's press opens
// it, and so do Enter and Space once Tab has brought the focus to it. A screen reader
// finds a link with the action "Press".
class MailLink : public QLabel {
    Q_OBJECT
public:
    explicit MailLink(const QString& address, QWidget* parent = nullptr);

signals:
    void Activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
