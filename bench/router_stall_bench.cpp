// SPDX-License-Identifier: GPL-3.0-or-later
// The window's longest stall while a server is being set up behind a home router: from
// "Соединение..." until the router's answer, with a real miniupnpd that answers and with a
// router that never does (it drops every question), against the same window hosting with
// the router's forwarding switched off, for the same time. Namespaces of its own (root).

#include "bench/median.h"
#include "tests/net/home_router.h"
#include "tests/net/window_copy.h"
#include "tests/net/stall_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr quint16 kPort = 5183;
constexpr int kRounds = 21;

void Spin(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// One hosting: the worst stall until the router's word (or for `forMs` when none is awaited)
// and how long that took.
std::pair<qint64, qint64> Host(WindowCopy& copy, bool routerOn, qint64 forMs)
{
    QAction* router = copy.Get<QAction>("MnuGameRouter");
    if (router->isChecked() != routerOn)
        router->trigger();
    copy.SetUp();
    QElapsedTimer t;
    StallProbe probe(1);
    t.start();
    copy.PressConnection();
    const QString waiting = copy.Status();
    if (routerOn)
        Spin([&] { return copy.Status() != waiting; }, 10000);
    else
        Spin([] { return false; }, int(forMs));
    const std::pair<qint64, qint64> got{probe.worst, t.elapsed()};
    copy.Get<QAction>("MnuGameNewComp")->trigger();   // hosting ends, the mapping goes
    Spin([] { return false; }, 300);
    return got;
}

}   // namespace

int main(int argc, char** argv)
{
    HomeRouter net;
    const QString why = net.Build();
    if (!why.isEmpty() || !net.EnterLan()) {
        std::printf("router_stall_bench: skipped, no home network in namespaces (%s)\n", qPrintable(why));
        return 0;
    }
    QApplication app(argc, argv);
    WindowCopy copy(true, kPort);
    for (const auto& [mode, name] : {std::pair{HomeRouter::Mode::Upnp, "a router that answers (miniupnpd)"},
                                     std::pair{HomeRouter::Mode::Silent, "a router that never answers"}}) {
        if (!net.Start(mode)) {
            std::printf("router_stall_bench: the router did not start\n");
            return 1;
        }
        Host(copy, true, 0);   // the thread and the libraries, once
        std::vector<double> on, off, took;
        for (int i = 0; i < kRounds; ++i) {
            const auto [worstOn, ms] = Host(copy, true, 0);
            const auto [worstOff, unused] = Host(copy, false, ms);
            on.push_back(double(worstOn));
            off.push_back(double(worstOff));
            took.push_back(double(ms));
        }
        const double mOn = Median(on), mOff = Median(off);
        std::printf("hosting behind %s: longest stall until its answer (%.0f ms) %.0f ms, with the forwarding "
                    "off %.0f ms, ratio %.2f (target <= 1.1)\n",
                    name, Median(took), mOn, mOff, mOff > 0 ? mOn / mOff : 0.0);
    }
    return 0;
}
