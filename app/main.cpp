// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/udp_discovery.h"
#include "base/app_identity.h"
#include "app/end_signals.h"
#include "ui/after_first_paint.h"
#include "ui/layout_font.h"
#include "ui/main_window.h"
#include "ui/russian_translation.h"

#include <QApplication>
#include <QLibraryInfo>

#include <cstdlib>

namespace {

// The window while the event loop runs, for an end that leaves no other way in.
FormMain* running = nullptr;

}   // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    // Lets a Wayland desktop match the window to its desktop entry (X11 uses StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral(TSIF_APP_ID));
    // The interface is Russian whatever the system's language; without Qt's translations
    // only the few texts Qt itself supplies stay in English.
    InstallOwnRussianTexts(app);
    MendUnresolvedSystemFonts();
    // Before the window, so that a signal during start-up waits for the event loop.
    EndSignals ending;
    FormMain window;
    // A signal is the end of the desktop session: no question, the settings written, every
    // window closed. The exit also leaves a modal box's loop that the signal came into.
    QObject::connect(&ending, &EndSignals::EndRequested, &window, [&window] {
        window.SessionEnding(false);
        QCoreApplication::exit(0);
    });
    // Only the program itself announces on the network; tests hand the window a fake or
    // a loopback one.
    window.SetDiscovery(new UdpDiscovery(UdpDiscoveryConfig::ForThisBuild(), &window));
    AfterFirstPaint(&window,
                    [&app] { InstallQtRussianTexts(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath)); });
    window.show();
    // Qt's X11 plugin ends the process with exit() when the display connection breaks.
    running = &window;
    std::atexit([] {
        if (running)
            running->WriteSettingsAtExit();
    });
    const int code = QApplication::exec();
    running = nullptr;
    return code;
}
