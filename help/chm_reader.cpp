// SPDX-License-Identifier: GPL-3.0-or-later
// tsifrolov-help FILE: reads a compiled help file through CHMLib and writes its objects
// (its ordinary files and its internal /# and /$ ones) to standard output in the form of
// help/chm_stream_format.h. CHMLib trusts the file's fields (window sizes, reset
// counts, block lengths, directory chains), and a damaged file crashes or hangs it; here
// that costs only this process, which the game waits for with a time limit. No Qt and no
// privilege: the game starts it with an empty environment in a process group of its own,
// and CHMLib runs only inside the sandbox (help/reader_sandbox.h).
#include "help/chm_stream_format.h"
#include "help/reader_sandbox.h"

#include <chm_lib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TSIF_READER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TSIF_READER_ASAN 1
#endif

#ifdef TSIF_READER_ASAN
// The reader ends straight after its work, CHMLib's memory with it: a leak check at the
// end would take seconds, past the game's time limit.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

struct Reader {
    chmFile* file = nullptr;
    std::set<std::string> sent;
    std::uint32_t listed = 0;
    std::uint64_t total = 0;
    bool failed = false;
};

bool WriteAll(const void* data, std::size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool WriteU32(std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return WriteAll(b, sizeof b);
}

// Sends one object; false stops the reading (the pipe is gone or a limit was reached).
bool Send(Reader& r, chmUnitInfo& unit)
{
    const std::string path(unit.path, ::strnlen(unit.path, CHM_MAX_PATHLEN));
    // A directory chain that comes round again lists the same names again: a name is sent
    // once, and the listing stops after as many names as a stream holds.
    if (++r.listed > ChmStream::MaxObjects)
        return false;
    if (path.empty() || !r.sent.insert(path).second)
        return true;
    if (unit.length > ChmStream::MaxObject)
        return true;
    if (r.total + unit.length > ChmStream::MaxTotal)
        return false;
    std::vector<unsigned char> bytes(std::size_t(unit.length));
    if (unit.length > 0
        && chm_retrieve_object(r.file, &unit, bytes.data(), 0, LONGINT64(unit.length)) != LONGINT64(unit.length))
        return true;   // unreadable: left out, the rest may still read
    r.total += unit.length;
    if (!WriteU32(std::uint32_t(path.size())) || !WriteAll(path.data(), path.size())
        || !WriteU32(std::uint32_t(bytes.size())) || !WriteAll(bytes.data(), bytes.size())) {
        r.failed = true;
        return false;
    }
    return true;
}

void Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Nothing of the game's passes here but the pipe; no file is written, no core dumped.
    ::close_range(3, ~0U, 0);
    Limit(RLIMIT_CPU, 3);
    Limit(RLIMIT_FSIZE, 0);
    Limit(RLIMIT_CORE, 0);
#ifndef TSIF_READER_ASAN
    // The sanitizers reserve far more address space than this for their shadow memory.
    Limit(RLIMIT_AS, rlim_t(1) << 30);
#endif

    // The file is opened here, by its own name, before the sandbox; a FIFO or a device
    // in its place is no help file (and must not block the reader).
    const int fd = ::openat(AT_FDCWD, argv[1], O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return 1;
    HandOverFile(fd);
    if (!EnterReaderSandbox())
        return 3;

    Reader r;
    r.file = chm_open(HandedOverFile);
    if (!r.file)
        return 1;
    if (!WriteAll(ChmStream::Magic, sizeof ChmStream::Magic))
        return 1;
    // The header record first: it names the start page, the sitemaps and the code page.
    chmUnitInfo system{};
    if (chm_resolve_object(r.file, "/#SYSTEM", &system) == CHM_RESOLVE_SUCCESS)
        Send(r, system);
    bool complete = true;
    chm_enumerate(
        r.file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES,
        [](chmFile*, chmUnitInfo* unit, void* context) {
            auto& reader = *static_cast<Reader*>(context);
            if (std::strcmp(unit->path, "/#SYSTEM") == 0)
                return CHM_ENUMERATOR_CONTINUE;
            return Send(reader, *unit) ? CHM_ENUMERATOR_CONTINUE : CHM_ENUMERATOR_SUCCESS;
        },
        &r);
    complete = !r.failed;
    chm_close(r.file);
    return complete && WriteU32(0) ? 0 : 1;
}
