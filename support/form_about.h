#pragma once

#include "support/app_identity.h"
#include "support/shell.h"

#include <QDialog>
#include <QIcon>

// The About dialog, created afresh for each showing.
class FormAbout : public QDialog {
    Q_OBJECT
public:
    FormAbout(const AppIdentity& identity, const QIcon& icon, Shell& shell, QWidget* parent = nullptr);
};
