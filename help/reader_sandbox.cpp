// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/reader_sandbox.h"

#ifdef __linux__

#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Landlock through its system calls, with the fields of every ABI up to 6; the C library
// of the build may know fewer of them.
struct LandlockRuleset {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
    std::uint64_t scoped = 0;
};

#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_restrict_self 446
#endif

// Every file system access the kernel knows is handled and none granted: no path opens
// for anything, and no TCP bind or connect, no signal or abstract socket outside.
void EnterLandlock()
{
    constexpr unsigned VersionQuery = 1;   // LANDLOCK_CREATE_RULESET_VERSION
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, VersionQuery);
    if (abi < 1)
        return;
    LandlockRuleset rules;
    rules.handledFs = (std::uint64_t(1) << 13) - 1;   // execute .. make_sym
    if (abi >= 2)
        rules.handledFs |= std::uint64_t(1) << 13;   // refer
    if (abi >= 3)
        rules.handledFs |= std::uint64_t(1) << 14;   // truncate
    if (abi >= 5)
        rules.handledFs |= std::uint64_t(1) << 15;   // ioctl on devices
    std::size_t size = sizeof rules.handledFs;
    if (abi >= 4) {
        rules.handledNet = 1 | 2;   // bind and connect TCP
        size += sizeof rules.handledNet;
    }
    if (abi >= 6) {
        rules.scoped = 1 | 2;   // abstract UNIX sockets, signals
        size += sizeof rules.scoped;
    }
    const long ruleset = ::syscall(SYS_landlock_create_ruleset, &rules, size, 0);
    if (ruleset < 0)
        return;
    ::syscall(SYS_landlock_restrict_self, int(ruleset), 0);
    ::close(int(ruleset));
}

bool Allow(scmp_filter_ctx filter, int call)
{
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

bool EnterFilter()
{
    // Anything not allowed below fails with EPERM; a system call of another architecture
    // (int 0x80 on x86-64) ends the process.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        return false;
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0;
    // Reading the file and the memory CHMLib and the C library ask for; the rest of what
    // the process does on its way out (abort signals only itself).
    for (int call : {SCMP_SYS(read),
                     SCMP_SYS(pread64),
                     SCMP_SYS(lseek),
                     SCMP_SYS(close),
                     SCMP_SYS(brk),
                     SCMP_SYS(munmap),
                     SCMP_SYS(mremap),
                     SCMP_SYS(madvise),
                     SCMP_SYS(futex),
                     SCMP_SYS(sched_yield),
                     SCMP_SYS(exit),
                     SCMP_SYS(exit_group),
                     SCMP_SYS(rt_sigreturn),
                     SCMP_SYS(rt_sigprocmask),
                     SCMP_SYS(rt_sigaction),
                     SCMP_SYS(sigaltstack),
                     SCMP_SYS(restart_syscall),
                     SCMP_SYS(getpid),
                     SCMP_SYS(gettid),
                     SCMP_SYS(clock_gettime)})
        ok = ok && Allow(filter, call);
    // Writes only to standard output and error.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, STDOUT_FILENO)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, STDERR_FILENO)) == 0;
    // Memory, never executable.
    for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0;
    // Signals to this process alone.
    ok =
        ok
        && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(::getpid())))
               == 0;
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

}   // namespace

bool EnterReaderSandbox()
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);   // no other process of the user may trace it
    // Its own user and network namespace: no interface but a loopback that is down. Where
    // user namespaces are not allowed, the filter still refuses every socket.
    ::unshare(CLONE_NEWUSER | CLONE_NEWNET);
    EnterLandlock();
    // No new descriptor either (the filter refuses every call that makes one).
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NOFILE, &none);
    return EnterFilter();
}

#else

// No sandbox on this system: the reader keeps its resource limits alone.
bool EnterReaderSandbox()
{
    return true;
}

#endif
