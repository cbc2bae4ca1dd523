#include "support/app_identity.h"
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    FormMain window;
    window.show();
    return QApplication::exec();
}
