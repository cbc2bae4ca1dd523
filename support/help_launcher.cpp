// Placeholder until help is built.
#include "support/help_launcher.h"

QString OpenHelpFile(const QString& AppHelpFile, const QString&, Shell&)
{
    return QStringLiteral("Файл справки ") + AppHelpFile + QStringLiteral(" не найден");
}
