#include "app/LumivaneApplication.h"
#include "app/MessageBoxOperator.h"
#include "app/ProgramRestart.h"
#include "app/TfrmLVMain.h"
#include "db/PostgresServerDiscovery.h"
#include "db/RegisteredServersChooser.h"

int main(int argc, char* argv[])
{
    lumivane::LumivaneApplication app(argc, argv);
    lumivane::LumivaneApplication::setApplicationName(QStringLiteral("Lumivane"));

    lumivane::MessageBoxOperator messages;
    lumivane::PostgresServerDiscovery discovery;
    lumivane::RegisteredServersChooser chooser(messages, discovery);
    lumivane::ProcessRestart restart;
    lumivane::TfrmLVMain window({messages, chooser, restart});
    if (!window.FormCreate())
        return 0;
    window.show();
    return app.exec();
}
