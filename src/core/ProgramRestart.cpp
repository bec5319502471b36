#include "core/ProgramRestart.h"

#include <QCoreApplication>
#include <QProcess>

namespace lumivane {

bool ProcessRestart::startNewInstance(const QStringList& arguments)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

void ProcessRestart::terminate()
{
    // Ends every running event loop, nested ones (modal windows) included, and any loop
    // started afterwards returns at once. The queued quit catches the main loop when it has
    // not started yet.
    QCoreApplication::exit(0);
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace lumivane
