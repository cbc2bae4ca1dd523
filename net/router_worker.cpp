// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/router_worker.h"

#include "net/router_answer.h"

#include <QDeadlineTimer>

#include <functional>

#ifndef TSIF_NO_PORT_MAP
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#endif

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <sys/select.h>
#endif

#ifndef TSIF_NO_PORT_MAP
namespace {
// Nothing of the game runs under this name on the router; the player sees it in its list.
const char kDescription[] = "Tsifrolov";
const char kTcp[] = "TCP";
// The time one NAT-PMP question may go unanswered in all; libnatpmp alone retries a minute.
constexpr int kNatPmpAnswerMs = 1500;

PortMapResult Result(PortMapOutcome outcome, const char* method, const QString& reason = {})
{
    PortMapResult r;
    r.outcome = outcome;
    r.method = QLatin1String(method);
    r.reason = reason;
    return r;
}

// One NAT-PMP answer or none within the time, checking for a newer wish between retries.
int AwaitNatPmp(natpmp_t& n, natpmpresp_t& response, const std::function<bool()>& stale)
{
    const QDeadlineTimer deadline(kNatPmpAnswerMs);
    for (;;) {
        timeval tv{};
        if (getnatpmprequesttimeout(&n, &tv) < 0)
            return NATPMP_ERR_NOPENDINGREQ;
        qint64 waitMs = qint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
        waitMs = qBound<qint64>(0, waitMs, qMin<qint64>(deadline.remainingTime(), 100));
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(n.s, &fds);
        timeval wait{long(waitMs / 1000), long((waitMs % 1000) * 1000)};
        select(int(n.s) + 1, &fds, nullptr, nullptr, &wait);
        const int rc = readnatpmpresponseorretry(&n, &response);
        if (rc != NATPMP_TRYAGAIN)
            return rc;
        if (deadline.hasExpired() || stale())
            return NATPMP_TRYAGAIN;
    }
}

// The router's refusal in the player's words; the codes are those of the IGD standard.
QString UpnpReason(int rc)
{
    switch (rc) {
    case 606: return QStringLiteral("не разрешено");
    case 718: return QStringLiteral("порт уже занят другим компьютером");
    case 724: return QStringLiteral("внешний порт должен совпадать с внутренним");
    case 725: return QStringLiteral("роутер открывает порты только навсегда");
    case 728: return QStringLiteral("у роутера нет места для записи");
    case 729: return QStringLiteral("порт занят другим способом проброса");
    case UPNPCOMMAND_HTTP_ERROR: return QStringLiteral("ошибка связи с роутером");
    case UPNPCOMMAND_INVALID_RESPONSE: return QStringLiteral("непонятный ответ");
    default: return QStringLiteral("код %1").arg(rc);
    }
}

QString NatPmpReason(int rc)
{
    switch (rc) {
    case NATPMP_ERR_NOTAUTHORIZED: return QStringLiteral("не разрешено");
    case NATPMP_ERR_NETWORKFAILURE: return QStringLiteral("у роутера нет связи с интернетом");
    case NATPMP_ERR_OUTOFRESOURCES: return QStringLiteral("у роутера нет места для записи");
    case NATPMP_ERR_UNSUPPORTEDOPCODE: return QStringLiteral("неизвестный вид ответа");
    case NATPMP_ERR_UNSUPPORTEDVERSION: return QStringLiteral("неизвестная версия протокола");
    case NATPMP_ERR_WRONGPACKETSOURCE: return QStringLiteral("ответ не от роутера");
    default: return QStringLiteral("код %1").arg(rc);
    }
}
}

#endif

RouterWorker::RouterWorker(std::shared_ptr<const std::atomic<quint64>> latestWish) : latest(std::move(latestWish))
{
    renewal.setSingleShot(false);
    connect(&renewal, &QTimer::timeout, this, &RouterWorker::Renew);
}

RouterWorker::~RouterWorker()
{
    Close();
}

void RouterWorker::Open(quint64 wish, const PortMapRequest& request)
{
    Close();
    if (Stale(wish))
        return;
    req = request;
    bool noIgd = false;
    PortMapResult r = OpenUpnp(wish, &noIgd);
    if (noIgd && req.rootDescUrl.isEmpty() && !Stale(wish))
        r = OpenNatPmp(wish);
    if (Stale(wish)) {
        // A newer wish came meanwhile: nothing of this one stays.
        Close();
        return;
    }
    if (via != Via::None) {
        heldWish = wish;
        renewal.start(qMax(1, req.leaseSeconds / 2) * 1000);
    }
    emit Answered(wish, r);
}

#ifndef TSIF_NO_PORT_MAP
PortMapResult RouterWorker::OpenUpnp(quint64 wish, bool* noIgd)
{
    *noIgd = false;
    UPNPUrls urls{};
    IGDdatas data{};
    char lan[64] = {};
    int found = 0;
    if (!req.rootDescUrl.isEmpty()) {
        found = UPNP_GetIGDFromUrl(req.rootDescUrl.toUtf8().constData(), &urls, &data, lan, sizeof lan);
    } else {
        // One search: miniupnpc waits the whole delay for each kind it asks for in turn, and
        // an IGD of version 2 answers for version 1 as well.
        int error = 0;
        UPNPDev* devices = upnpDiscoverDevice("urn:schemas-upnp-org:device:InternetGatewayDevice:1", req.discoverMs,
                                              nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
        if (devices && !Stale(wish))
            found = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
        freeUPNPDevlist(devices);
    }
    // 2 is an IGD that says it has no connection outside; 3 a device that is no IGD.
    if (found != 1 && found != 2) {
        if (found != 0)
            FreeUPNPUrls(&urls);
        *noIgd = true;
        return Result(PortMapOutcome::NoRouter, "UPnP");
    }
    const QByteArray control = urls.controlURL ? QByteArray(urls.controlURL) : QByteArray();
    const QByteArray service(data.first.servicetype, qstrnlen(data.first.servicetype, sizeof data.first.servicetype));
    const QByteArray own(lan, qstrnlen(lan, sizeof lan));
    FreeUPNPUrls(&urls);
    // A description that names no connection service is no router's.
    if (Stale(wish) || service.isEmpty() || control.isEmpty()) {
        *noIgd = true;
        return Result(PortMapOutcome::NoRouter, "UPnP");
    }

    char external[40] = {};
    const int ipRc = UPNP_GetExternalIPAddress(control.constData(), service.constData(), external);
    const QByteArray outside(external, qstrnlen(external, sizeof external));
    PortMapResult r = Result(PortMapOutcome::Opened, "UPnP");
    r.outsideAddress = QString::fromLatin1(outside);
    // Not connected outside: a router behind another NAT says so and keeps its private
    // outside address to itself (miniupnpd gives an empty one).
    if (found == 2) {
        const OutsideAddressKind kind = ClassifyOutsideAddress(outside);
        if (kind != OutsideAddressKind::Private && kind != OutsideAddressKind::Shared)
            r.outsideAddress.clear();
        r.outcome = PortMapOutcome::SharedOutside;
        return r;
    }
    switch (ipRc == UPNPCOMMAND_SUCCESS ? ClassifyOutsideAddress(outside) : OutsideAddressKind::Invalid) {
    case OutsideAddressKind::Public: break;
    case OutsideAddressKind::Private:
    case OutsideAddressKind::Shared: r.outcome = PortMapOutcome::SharedOutside; return r;
    case OutsideAddressKind::Invalid:
    case OutsideAddressKind::Reserved:
        r.outcome = PortMapOutcome::BadAnswer;
        r.reason = QStringLiteral("внешний адрес «%1»").arg(PlainReason(outside, 40));
        r.outsideAddress.clear();
        return r;
    }

    const QByteArray port = QByteArray::number(req.port);
    const QByteArray lease = QByteArray::number(req.leaseSeconds);
    const int addRc = UPNP_AddPortMapping(control.constData(), service.constData(), port.constData(), port.constData(),
                                          own.constData(), kDescription, kTcp, nullptr, lease.constData());
    if (addRc != UPNPCOMMAND_SUCCESS) {
        r.outcome = PortMapOutcome::Refused;
        r.reason = UpnpReason(addRc);
        return r;
    }
    // The answer to add is a bare yes; the router's table says where the port now leads.
    char client[40] = {};
    char inPort[8] = {};
    char desc[80] = {};
    char enabled[8] = {};
    char duration[16] = {};
    const int getRc = UPNP_GetSpecificPortMappingEntry(control.constData(), service.constData(), port.constData(), kTcp,
                                                       nullptr, client, inPort, desc, enabled, duration);
    const QByteArray to(client, qstrnlen(client, sizeof client));
    if (getRc != UPNPCOMMAND_SUCCESS
        || !MappingIsOurs(to, QByteArray(inPort, qstrnlen(inPort, sizeof inPort)), own, req.port)) {
        // Not ours to delete: it may be another computer's.
        r.outcome = PortMapOutcome::BadAnswer;
        r.reason = getRc == UPNPCOMMAND_SUCCESS
                       ? QStringLiteral("порт ведёт на другой компьютер (%1)").arg(PlainReason(to, 40))
                       : QStringLiteral("роутер не показал запись");
        return r;
    }
    via = Via::Upnp;
    controlUrl = control;
    serviceType = service;
    ownAddress = own;
    r.outsidePort = req.port;
    return r;
}

PortMapResult RouterWorker::OpenNatPmp(quint64 wish)
{
    natpmp_t n{};
    if (initnatpmp(&n, 0, 0) != 0)
        return Result(PortMapOutcome::NoRouter, "NAT-PMP");
    const auto stale = [this, wish] { return Stale(wish); };
    PortMapResult r = Result(PortMapOutcome::NoRouter, "NAT-PMP");
    natpmpresp_t answer{};
    int rc = sendpublicaddressrequest(&n) < 0 ? NATPMP_ERR_SENDERR : AwaitNatPmp(n, answer, stale);
    if (rc == NATPMP_TRYAGAIN || rc == NATPMP_ERR_SENDERR || rc == NATPMP_ERR_RECVFROM
        || rc == NATPMP_ERR_NOGATEWAYSUPPORT || Stale(wish)) {
        closenatpmp(&n);
        return r;
    }
    if (rc == NATPMP_ERR_NETWORKFAILURE) {
        // The router has no address outside of its own: it stands behind another NAT.
        closenatpmp(&n);
        r.outcome = PortMapOutcome::SharedOutside;
        return r;
    }
    if (rc != 0 || answer.type != NATPMP_RESPTYPE_PUBLICADDRESS) {
        closenatpmp(&n);
        r.outcome = rc < 0 && rc > NATPMP_ERR_UNDEFINEDERROR ? PortMapOutcome::BadAnswer : PortMapOutcome::Refused;
        r.reason = rc == 0 ? QStringLiteral("ответ не на тот вопрос") : NatPmpReason(rc);
        return r;
    }
    const quint32 a = ntohl(answer.pnu.publicaddress.addr.s_addr);
    const QByteArray outside = QByteArray::number(a >> 24) + '.' + QByteArray::number((a >> 16) & 255) + '.'
                               + QByteArray::number((a >> 8) & 255) + '.' + QByteArray::number(a & 255);
    r.outsideAddress = QString::fromLatin1(outside);
    const quint32 epoch = answer.epoch;
    switch (ClassifyOutsideAddress(outside)) {
    case OutsideAddressKind::Public: break;
    case OutsideAddressKind::Private:
    case OutsideAddressKind::Shared:
        closenatpmp(&n);
        r.outcome = PortMapOutcome::SharedOutside;
        return r;
    case OutsideAddressKind::Invalid:
    case OutsideAddressKind::Reserved:
        closenatpmp(&n);
        r.outcome = PortMapOutcome::BadAnswer;
        r.reason = QStringLiteral("внешний адрес %1").arg(r.outsideAddress);
        r.outsideAddress.clear();
        return r;
    }
    rc = sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, req.port, req.port, quint32(req.leaseSeconds)) < 0
             ? NATPMP_ERR_SENDERR
             : AwaitNatPmp(n, answer, stale);
    const bool fits = rc == 0 && answer.type == NATPMP_RESPTYPE_TCPPORTMAPPING
                      && answer.pnu.newportmapping.privateport == req.port && answer.pnu.newportmapping.lifetime > 0;
    // A router's seconds since its start only grow between two answers; fewer means it has
    // started anew and forgotten what it said a moment ago.
    if (rc == 0 && (!fits || answer.epoch < epoch)) {
        // The router may have made it all the same: only a mapping from this computer's
        // port is deleted, so nothing of another's goes.
        sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, req.port, 0, 0);
        AwaitNatPmp(n, answer, [] { return false; });
        closenatpmp(&n);
        r.outcome = PortMapOutcome::BadAnswer;
        r.reason =
            fits ? QStringLiteral("роутер перезапустился посреди ответа") : QStringLiteral("ответ не на тот вопрос");
        return r;
    }
    closenatpmp(&n);
    if (rc != 0) {
        r.outcome = rc == NATPMP_TRYAGAIN ? PortMapOutcome::NoRouter : PortMapOutcome::Refused;
        r.reason = NatPmpReason(rc);
        return r;
    }
    via = Via::NatPmp;
    r.outcome = PortMapOutcome::Opened;
    r.outsidePort = answer.pnu.newportmapping.mappedpublicport;
    return r;
}

void RouterWorker::Renew()
{
    // The same request again refreshes its lease; an answer that fails is tried again at
    // the next turn, and the lease runs out by itself if none comes.
    const QByteArray port = QByteArray::number(req.port);
    if (via == Via::Upnp) {
        const QByteArray lease = QByteArray::number(req.leaseSeconds);
        UPNP_AddPortMapping(controlUrl.constData(), serviceType.constData(), port.constData(), port.constData(),
                            ownAddress.constData(), kDescription, kTcp, nullptr, lease.constData());
    } else if (via == Via::NatPmp) {
        natpmp_t n{};
        if (initnatpmp(&n, 0, 0) != 0)
            return;
        natpmpresp_t answer{};
        const quint64 wish = heldWish;
        if (sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, req.port, req.port, quint32(req.leaseSeconds)) >= 0)
            AwaitNatPmp(n, answer, [this, wish] { return Stale(wish); });
        closenatpmp(&n);
    }
}

void RouterWorker::Close()
{
    renewal.stop();
    const QByteArray port = QByteArray::number(req.port);
    if (via == Via::Upnp) {
        UPNP_DeletePortMapping(controlUrl.constData(), serviceType.constData(), port.constData(), kTcp, nullptr);
    } else if (via == Via::NatPmp) {
        natpmp_t n{};
        if (initnatpmp(&n, 0, 0) == 0) {
            natpmpresp_t answer{};
            if (sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, req.port, 0, 0) >= 0)
                AwaitNatPmp(n, answer, [] { return false; });
            closenatpmp(&n);
        }
    }
    via = Via::None;
    heldWish = 0;
}

#else
PortMapResult RouterWorker::OpenUpnp(quint64, bool* noIgd)
{
    *noIgd = false;
    PortMapResult r;
    r.method = QStringLiteral("UPnP");
    return r;
}
PortMapResult RouterWorker::OpenNatPmp(quint64)
{
    return {};
}
void RouterWorker::Renew()
{}
void RouterWorker::Close()
{}
#endif
