#include "app/LumivaneApplication.h"
#include "app/MessageBoxOperator.h"
#include "app/ProgramRestart.h"
#include "app/TfrmLVMain.h"
#include "db/PostgresServerDiscovery.h"
#include "db/RegisteredServersChooser.h"
#include "generator/LiveScoreGenerator.h"

#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[])
{
    lumivane::LumivaneApplication app(argc, argv);
    lumivane::LumivaneApplication::setApplicationName(QStringLiteral("Lumivane"));

    // --start: a scoreboard PC that must resume by itself presses Start once shown.
    QCommandLineParser options;
    const QCommandLineOption unattendedStart(QStringLiteral("start"),
                                             QStringLiteral("Start the live-score generator once the window is shown."));
    options.addOption(unattendedStart);
    if (!options.parse(lumivane::LumivaneApplication::arguments()))
        std::fprintf(stderr, "lumivane: %s\n", qPrintable(options.errorText()));

    lumivane::MessageBoxOperator messages;
    lumivane::PostgresServerDiscovery discovery;
    lumivane::RegisteredServersChooser chooser(messages, discovery);
    lumivane::ProcessRestart restart;
    lumivane::TfrmLVMain window({messages, chooser, restart});
    if (!window.FormCreate())
        return 0;
    window.show();
    if (options.isSet(unattendedStart))
        window.liveScores().startWhenShown();
    return app.exec();
}
