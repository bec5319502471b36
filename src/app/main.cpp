#include "app/TfrmLVMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivane"));
    lumivane::TfrmLVMain window;
    window.show();
    return app.exec();
}
