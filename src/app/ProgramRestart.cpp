#include "app/ProgramRestart.h"

#include <QCoreApplication>
#include <QProcess>

namespace lumivane {

bool ProcessRestart::startNewInstance()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

void ProcessRestart::terminate()
{
    // Also ends nested event loops (modal windows), and any loop started afterwards returns
    // at once, so nothing can keep this instance alive once it has been asked to go.
    QCoreApplication::exit(0);
}

} // namespace lumivane
