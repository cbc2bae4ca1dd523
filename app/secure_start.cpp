// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/secure_start.h"

#include <QtGlobal>

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/auxv.h>
#endif

bool StartedPrivileged()
{
#ifdef Q_OS_LINUX
    return getauxval(AT_SECURE) != 0;
#else
    return false;
#endif
}

void DropCodePaths(int& argc, char** argv)
{
    // Each names a folder or a file of shared objects to load: Qt's plugins; GTK's modules
    // and GIO's, which a GTK platform theme brings in; image loaders; GL drivers.
    static const char* const kVariables[] = {
        "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH",
        "GTK_MODULES", "GTK3_MODULES", "GTK_PATH", "GTK_IM_MODULE_FILE",
        "GIO_EXTRA_MODULES", "GIO_MODULE_DIR", "GDK_PIXBUF_MODULE_FILE", "GDK_PIXBUF_MODULEDIR",
        "LIBGL_DRIVERS_PATH", "__EGL_VENDOR_LIBRARY_FILENAMES", "__EGL_VENDOR_LIBRARY_DIRS",
    };
    for (const char* name : kVariables)
        qunsetenv(name);
    // Qt's own options (-platformpluginpath, -plugin) would do the same from the command line.
    if (argc > 1) {
        argc = 1;
        argv[1] = nullptr;
    }
}
