// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_module.h"

#include "net/net_engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {
// Loads the network engine from a library file beside the executable and keeps the outcome in one
// State shared by the whole process. Engine() runs Load() on its first call only; a failure leaves
// the engine null and its reason in problem, which UnavailableText() puts into the user's message.
// UseLinked() fills the same State, so Load() does not run after it.
const char* const kProgramVersion = TSIF_NET_PROGRAM_VERSION;

struct State {
    const NetEngine* engine = nullptr;
    bool tried = false;
    QString problem;               // why there is no engine
    QLibrary* library = nullptr;   // never unloaded: objects of the module live until the end
};

State& Current()
{
    static State state;
    return state;
}

void Load(State& s)
{
    // Set before the first check, so every early return counts as an attempt: a file put in place
    // later is not found until the program restarts.
    s.tried = true;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString path = dir + u'/' + NetModule::FileName();
    // With an empty dir the path would begin at the file system's root, as "/tsifrolov-net.so".
    if (dir.isEmpty() || !QFileInfo(path).isFile()) {
        s.problem = QStringLiteral("файла нет рядом с программой");
        return;
    }
    auto* library = new QLibrary(path);
    if (!library->load()) {
        // The text is read before the delete, as it belongs to the library object.
        s.problem = library->errorString();
        delete library;
        return;
    }
    const auto entry = reinterpret_cast<NetEngineEntry>(library->resolve(TSIF_NET_ENTRY));
    s.engine = entry ? entry(NetEngineInterface, kProgramVersion) : nullptr;
    if (!s.engine) {
        s.problem =
            entry
                ? QStringLiteral("файл от другой версии программы, нужна версия %1").arg(QLatin1String(kProgramVersion))
                : QStringLiteral("в файле нет функции " TSIF_NET_ENTRY);
        library->unload();
        delete library;
        return;
    }
    s.library = library;
}
}

const NetEngine* NetModule::Engine()
{
    State& s = Current();
    if (!s.engine && !s.tried)
        Load(s);
    return s.engine;
}

QString NetModule::FileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("tsifrolov-net.dll");
#else
    return QStringLiteral("tsifrolov-net.so");
#endif
}

QString NetModule::UnavailableText()
{
    return QStringLiteral("Игра по сети недоступна: не удалось загрузить файл %1 (%2). "
                          "Игра с компьютером работает как обычно.")
        .arg(FileName(), Current().problem);
}

void NetModule::UseLinked(const NetEngine* engine)
{
    State& s = Current();
    s.engine = engine;
    s.tried = true;
}
