// Placeholder until the main window is built.
#include "ui/main_window.h"
#include "support/app_identity.h"

FormMain::FormMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(AppTitle());
}
