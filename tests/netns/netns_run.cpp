// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test in a network namespace of its own with only loopback up, so that nothing the
// test sends (multicast announcements, connections) can leave the machine. Where it cannot
// make one (not root, or a container that forbids it) the test runs as it is, on the
// loopback addresses it uses anyway, and a line says so.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
bool LoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    close(fd);
    return up;
}

// Only loopback may be there: a namespace that shows any other interface is not one of ours.
bool OnlyLoopback()
{
    struct if_nameindex* names = if_nameindex();
    if (!names)
        return false;
    bool only = true;
    for (const struct if_nameindex* i = names; i->if_index != 0; ++i)
        only = only && std::strcmp(i->if_name, "lo") == 0;
    if_freenameindex(names);
    return only;
}
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s test [arguments]\n", argv[0]);
        return 2;
    }
    if (geteuid() == 0 && unshare(CLONE_NEWNET) == 0) {
        if (!LoopbackUp() || !OnlyLoopback()) {
            std::fprintf(stderr, "%s: the network namespace has no loopback of its own\n", argv[0]);
            return 1;
        }
        setenv("TSIF_OWN_NETNS", "1", 1);
    } else {
        std::fprintf(stderr, "%s: no network namespace of its own (%s); loopback addresses only\n", argv[0],
                     geteuid() == 0 ? std::strerror(errno) : "not root");
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 127;
}
