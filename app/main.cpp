#include "net/udp_discovery.h"
#include "support/app_identity.h"
#include "ui/main_window.h"
#include "ui/russian_translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    // The interface is Russian whatever the system's language; without Qt's translations
    // only the few texts Qt itself supplies stay in English.
    InstallRussianTranslation(app);
    FormMain window;
    // Only the program itself announces on the network; tests hand the window a fake or
    // a loopback one.
    window.SetDiscovery(new UdpDiscovery(UdpDiscoveryConfig::ForThisBuild(), &window));
    window.show();
    return QApplication::exec();
}
