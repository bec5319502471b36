/*
 * Sets up a main window of fixed size, with the program version in a caption that ends after
 * "Server: ".
 */
#include "app/TfrmLVMain.h"

namespace lumivane {

TfrmLVMain::TfrmLVMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmLVMain"));
    setWindowTitle(QStringLiteral("Lumivane v%1 - Remote Scoreboard Generator, Server: ")
                       .arg(QStringLiteral(LUMIVANE_VERSION_TEXT)));
    setFixedSize(607, 438);
}

} // namespace lumivane
