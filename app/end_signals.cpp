// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/end_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QMetaObject>
#include <atomic>
#include <windows.h>
#endif

namespace {

EndSignals* instance = nullptr;

#ifdef Q_OS_UNIX

constexpr std::array<int, 3> Watched = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler may do almost nothing, so it writes the signal's number here
// and the event loop does the rest.
int pipeRead = -1;
int pipeWrite = -1;
std::array<struct sigaction, Watched.size()> previous{};
std::array<bool, Watched.size()> installed{};

extern "C" void OnEndSignal(int sig)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(sig);
    // A full pipe drops the byte: one pending is as good as many.
    if (::write(pipeWrite, &byte, 1) < 0) {
    }
    errno = savedErrno;
}

// From here on a further signal takes its default course and ends the process at once.
void PutBackHandlers()
{
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        if (installed[i])
            ::sigaction(Watched[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

#endif

#ifdef Q_OS_WIN

HANDLE endDone = nullptr;
std::atomic<int> consoleEvents{0};

BOOL WINAPI OnConsoleEvent(DWORD)
{
    // A second event while ending: the default handling ends the process at once.
    if (consoleEvents.fetch_add(1) > 0)
        return FALSE;
    QMetaObject::invokeMethod(instance, "Arrived", Qt::QueuedConnection);
    // The system ends the process once this returns from a close, log-off or shut-down
    // event, so wait while the settings are written; it allows a few seconds at most.
    WaitForSingleObject(endDone, 4000);
    return TRUE;
}

#endif

}   // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    if (instance)
        return;
#ifdef Q_OS_UNIX
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndSignals::Arrived);
    for (std::size_t i = 0; i < Watched.size(); ++i) {
        struct sigaction current {};
        if (::sigaction(Watched[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND: the same signal again, before the event loop has seen the first,
        // already ends the process.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        installed[i] = ::sigaction(Watched[i], &action, &previous[i]) == 0;
    }
#endif
#ifdef Q_OS_WIN
    endDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!endDone || !SetConsoleCtrlHandler(OnConsoleEvent, TRUE))
        return;
#endif
    instance = this;
    active = true;
}

EndSignals::~EndSignals()
{
    if (!active)
        return;
#ifdef Q_OS_UNIX
    PutBackHandlers();
    delete notifier;
    ::close(pipeRead);
    ::close(pipeWrite);
    pipeRead = pipeWrite = -1;
#endif
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    SetEvent(endDone);
    CloseHandle(endDone);
    endDone = nullptr;
#endif
    instance = nullptr;
}

void EndSignals::Arrived()
{
#ifdef Q_OS_UNIX
    int count = 0;
    int last = 0;
    const auto drain = [&] {
        std::array<unsigned char, 16> bytes{};
        for (ssize_t n; (n = ::read(pipeRead, bytes.data(), bytes.size())) > 0;) {
            count += int(n);
            last = bytes[std::size_t(n) - 1];
        }
    };
    drain();
    if (count == 0)
        return;
    PutBackHandlers();
    // Those that came in while the handlers were being put back.
    drain();
    notifier->setEnabled(false);
    if (count > 1) {
        // A second signal came before the first could be handled: end at once, as asked.
        ::raise(last);
        std::_Exit(128 + last);
    }
#endif
    emit EndRequested();
#ifdef Q_OS_WIN
    SetEvent(endDone);
#endif
}
