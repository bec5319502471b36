#include "app/LumivaneApplication.h"
#include "core/ProgramRestart.h"
#include "db/PostgresServerDiscovery.h"
#include "ui/LiveScoreGenerator.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxOperator.h"
#include "ui/RegisteredServersChooser.h"

#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[])
{
    lumivane::LumivaneApplication app(argc, argv);
    lumivane::LumivaneApplication::setApplicationName(QStringLiteral("Lumivane"));

    // --start: a scoreboard PC that must resume by itself presses Start once shown.
    QCommandLineParser options;
    const QCommandLineOption unattendedStart(
        QString::fromLatin1(lumivane::ProgramRestart::UnattendedStartOption),
        QStringLiteral("Start the live-score generator once the window is shown; after a lost server connection, "
                       "restart without waiting for the operator."));
    const QCommandLineOption primarySession(
        QStringLiteral("session"),
        QStringLiteral("Choose session CODE of the meet shown at start-up as the primary session (before --start "
                       "presses Start)."),
        QStringLiteral("CODE"));
    options.addOption(unattendedStart);
    options.addOption(primarySession);
    if (!options.parse(lumivane::LumivaneApplication::arguments()))
        std::fprintf(stderr, "lumivane: %s\n", qPrintable(options.errorText()));

    lumivane::MessageBoxOperator messages;
    lumivane::PostgresServerDiscovery discovery;
    lumivane::RegisteredServersChooser chooser(messages, discovery);
    lumivane::ProcessRestart restart;
    lumivane::MainWindow window({messages, chooser, restart});
    app.setErrorHandler(&window.errorHandler());
    window.errorHandler().setUnattended(options.isSet(unattendedStart));
    int result = 0;
    if (window.startUp()) {
        window.show();
        const QString session = options.value(primarySession);
        if (options.isSet(primarySession) && !window.choosePrimarySession(session))
            std::fprintf(stderr, "lumivane: the meet shown has no session \"%s\"; no primary session is chosen\n",
                         qPrintable(session));
        if (options.isSet(unattendedStart))
            window.liveScores().startWhenShown();
        result = app.exec();
    }
    app.setErrorHandler(nullptr);
    return result;
}
