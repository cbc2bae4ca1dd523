// Placeholder until About is built.
#include "support/form_about.h"

// Gives the About dialog its object name and a title ending in AppTitle().
FormAbout::FormAbout(const AppIdentity&, const QIcon&, Shell&, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе ") + AppTitle());
}
