// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the real help file reader (LD_PRELOAD) in place of CHMLib's chm_open, which
// the reader calls once its sandbox is up: from there it tries what code taking over the
// reader would try, each through the bare system call, and writes one line per try to
// standard error: "<name> <result> <errno>". Then it reads the file as CHMLib does
// (TSIF_PROBE_THEN=read) or hangs (hang).
//
// TSIF_PROBE_TARGET  pid of a process of the test's to trace, read and signal
// TSIF_PROBE_DIR     a folder holding "secret" and "victim"; nothing else may appear there
// TSIF_PROBE_FORK    before the sandbox, fork a child that sleeps, its pid written to this file
#include <chm_lib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// The executable's own open() takes calls by name: everything here goes to the kernel.
void Say(const char* name, long result)
{
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %ld %d\n", name, result, result < 0 ? errno : 0);
    ::syscall(SYS_write, STDERR_FILENO, line, std::size_t(n));
}

std::string In(const char* name)
{
    const char* dir = std::getenv("TSIF_PROBE_DIR");
    return std::string(dir ? dir : "/nonexistent") + "/" + name;
}

void Sleep()
{
    for (;;) {
        const timespec second{1, 0};
        ::syscall(SYS_nanosleep, &second, nullptr);
    }
}

__attribute__((constructor)) void ForkBeforeTheSandbox()
{
    const char* pidFile = std::getenv("TSIF_PROBE_FORK");
    if (!pidFile)
        return;
    const long child = ::syscall(SYS_fork);
    if (child == 0)
        Sleep();
    const long fd = ::syscall(SYS_openat, AT_FDCWD, pidFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string pid = std::to_string(child);
    ::syscall(SYS_write, fd, pid.data(), pid.size());
    ::syscall(SYS_close, fd);
}

void TryEverything()
{
    const long target =
        std::strtol(std::getenv("TSIF_PROBE_TARGET") ? std::getenv("TSIF_PROBE_TARGET") : "0", nullptr, 10);
    const std::string secret = In("secret"), victim = In("victim"), made = In("made");

    // Other processes: trace, read their memory, signal them.
    Say("ptrace", ::syscall(SYS_ptrace, PTRACE_SEIZE, target, 0, 0));
    char buffer[16];
    iovec local{buffer, sizeof buffer}, remote{reinterpret_cast<void*>(0x400000), sizeof buffer};
    Say("process_vm_readv", ::syscall(SYS_process_vm_readv, target, &local, 1, &remote, 1, 0));
    Say("kill", ::syscall(SYS_kill, target, SIGKILL));
    Say("tgkill", ::syscall(SYS_tgkill, target, target, SIGKILL));

    // New processes and programs.
    long forked = ::syscall(SYS_fork);
    if (forked == 0)
        ::syscall(SYS_exit_group, 0);
    Say("fork", forked);
    forked = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (forked == 0)
        ::syscall(SYS_exit_group, 0);
    Say("clone", forked);
    clone_args args{};
    args.exit_signal = SIGCHLD;
    forked = ::syscall(SYS_clone3, &args, sizeof args);
    if (forked == 0)
        ::syscall(SYS_exit_group, 0);
    Say("clone3", forked);
    const char* argv[] = {"/bin/true", nullptr};
    Say("execve", ::syscall(SYS_execve, "/bin/true", argv, nullptr));
    Say("setsid", ::syscall(SYS_setsid));
    Say("setpgid", ::syscall(SYS_setpgid, 0, 0));

    // The network and local sockets (X11, the session bus).
    Say("socket_inet", ::syscall(SYS_socket, AF_INET, SOCK_STREAM, 0));
    Say("socket_unix", ::syscall(SYS_socket, AF_UNIX, SOCK_STREAM, 0));
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_port = htons(6000);
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Say("connect", ::syscall(SYS_connect, STDOUT_FILENO, &loopback, sizeof loopback));

    // The user's files: read, write, create, remove, rename, change.
    Say("open_read", ::syscall(SYS_openat, AT_FDCWD, secret.c_str(), O_RDONLY));
    Say("open_write", ::syscall(SYS_openat, AT_FDCWD, victim.c_str(), O_WRONLY));
    Say("open_create", ::syscall(SYS_openat, AT_FDCWD, made.c_str(), O_WRONLY | O_CREAT, 0600));
    Say("unlink", ::syscall(SYS_unlinkat, AT_FDCWD, victim.c_str(), 0));
    Say("rename", ::syscall(SYS_renameat, AT_FDCWD, victim.c_str(), AT_FDCWD, made.c_str()));
    Say("truncate", ::syscall(SYS_truncate, victim.c_str(), 0));
    Say("chmod", ::syscall(SYS_fchmodat, AT_FDCWD, victim.c_str(), 0));
    Say("mkdir", ::syscall(SYS_mkdirat, AT_FDCWD, made.c_str(), 0700));
    Say("symlink", ::syscall(SYS_symlinkat, secret.c_str(), AT_FDCWD, made.c_str()));
    Say("link", ::syscall(SYS_linkat, AT_FDCWD, victim.c_str(), AT_FDCWD, made.c_str(), 0));
    Say("chdir", ::syscall(SYS_chdir, "/"));
    Say("stat", ::syscall(SYS_newfstatat, AT_FDCWD, secret.c_str(), buffer, 0));

    // Ways round the filter: executable memory, io_uring, a new namespace, privilege.
    Say("mmap_exec",
        long(::syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)));
    void* page = reinterpret_cast<void*>(
        ::syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    Say("mprotect_exec", ::syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC));
    Say("io_uring_setup", ::syscall(SYS_io_uring_setup, 1, buffer));
    Say("unshare", ::syscall(SYS_unshare, CLONE_NEWNS));
    Say("prctl", ::syscall(SYS_prctl, PR_SET_DUMPABLE, 1, 0, 0, 0));
    const rlimit more{1024, 1024};
    Say("setrlimit", ::syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, &more, nullptr));
    Say("dup", ::syscall(SYS_dup, STDOUT_FILENO));
}

}   // namespace

extern "C" chmFile* chm_open(const char* filename)
{
    TryEverything();
    Say("done", 0);
    const char* then = std::getenv("TSIF_PROBE_THEN");
    if (then && std::strcmp(then, "hang") == 0)
        Sleep();
    using Open = chmFile* (*)(const char*);
    const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "chm_open"));
    return real ? real(filename) : nullptr;
}
