/*
 * Starts the program, runs it and records its end. Help and version requests are answered first,
 * without a display; otherwise the command line is parsed, the log opened and the main window
 * built on the services it refers to. Only if the window's start-up succeeds is it shown, given
 * its primary session, started if asked, and the event loop run. The stop is recorded either way,
 * with the exit code.
 */
#include "app/LumivaneApplication.h"
#include "app/ProgramLog.h"
#include "core/ProgramRestart.h"
#include "db/PostgresServerDiscovery.h"
#include "ui/main/LiveScoreGenerator.h"
#include "ui/main/MainWindow.h"
#include "ui/messages/MessageBoxOperator.h"
#include "ui/servers/RegisteredServersChooser.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// The program's options. Qt's own (-platform, -session, ...) are taken by QApplication.
struct ProgramOptions {
    // The body runs after the default initialisers of the members below, so both options are
    // complete when they are added.
    ProgramOptions()
    {
        parser.setApplicationDescription(
            QStringLiteral("Drives the venue's scoreboards from the meet database: live scores, result screens, NCAA "
                           "team screens and countdowns for the display units that poll it."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(unattendedStart);
        parser.addOption(primarySession);
    }

    QCommandLineParser parser;
    // --start: a scoreboard PC that must resume by itself presses Start once shown.
    const QCommandLineOption unattendedStart{
        QString::fromLatin1(lumivane::ProgramRestart::UnattendedStartOption),
        QStringLiteral("Start the live-score generator once the window is shown; wait for a database server that "
                       "does not answer, and restart after a lost server connection, without waiting for the "
                       "operator.")};
    // Not "--session": QApplication takes -session and --session for X11 session management.
    const QCommandLineOption primarySession{
        QString::fromLatin1(lumivane::ProgramRestart::PrimarySessionOption),
        QStringLiteral("Choose session CODE of the meet shown at start-up as the primary session (before --start "
                       "presses Start)."),
        QStringLiteral("CODE")};
};

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumivane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVANE_VERSION_TEXT));
}

// --help and --version answer on a terminal, also where there is no display to open.
void answerHelpOrVersion(int argc, char* argv[])
{
    // Must list the names that addHelpOption and addVersionOption register; a spelling left out
    // here is not answered, because main only parses the command line and does not act on these
    // two options.
    const QStringList answered{QStringLiteral("-h"),         QStringLiteral("--help"), QStringLiteral("-?"),
                               QStringLiteral("--help-all"), QStringLiteral("-v"),     QStringLiteral("--version")};
    for (int i = 1; i < argc; ++i) {
        if (answered.contains(QString::fromLocal8Bit(argv[i]))) {
            // A QCoreApplication needs no display, unlike the QApplication in main. Should process
            // return, because the word was the value of another option as in "--primary-session
            // -v", this object is gone before main creates its own; two must not exist at once.
            QCoreApplication app(argc, argv);
            // Needed before process, which prints this name and version for --version.
            nameProgram();
            ProgramOptions options;
            options.parser.process(app); // prints the answer and ends the program
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    answerHelpOrVersion(argc, argv);
    lumivane::LumivaneApplication app(argc, argv);
    nameProgram();

    ProgramOptions options;
    QCommandLineParser& parser = options.parser;
    // Unlike process, parse does not end the program: a mistyped option is reported on standard
    // error and start-up goes on.
    if (!parser.parse(lumivane::LumivaneApplication::arguments()))
        std::fprintf(stderr, "lumivane: %s\n", qPrintable(parser.errorText()));

    // The order of these objects matters: the window holds references to the messages, the chooser
    // and the restart and a pointer to the log, so they are declared before it and destroyed after
    // it.
    lumivane::MessageBoxOperator messageBoxes;
    lumivane::ProgramLog programLog(messageBoxes);
    programLog.recordStart(lumivane::LumivaneApplication::arguments());
    lumivane::OperatorMessages& messages = programLog.messages();
    lumivane::PostgresServerDiscovery discovery;
    lumivane::RegisteredServersChooser chooser(messages, discovery);
    lumivane::ProcessRestart restart;
    lumivane::MainWindow window({messages, chooser, restart, {}, {}, &programLog.log()});
    app.setErrorHandler(&window.errorHandler());
    window.setUnattended(parser.isSet(options.unattendedStart), parser.value(options.primarySession));
    if (parser.isSet(options.unattendedStart))
        programLog.recordUnattendedStart(parser.value(options.primarySession));
    // Stays 0 when startUp returns false, so a start that was broken off ends with exit code 0.
    int result = 0;
    if (window.startUp()) {
        window.show();
        const QString session = parser.value(options.primarySession);
        // isSet keeps a start without the option from being reported as an unknown session. An
        // unknown code is only reported; with --start the generator is still asked to start.
        if (parser.isSet(options.primarySession) && !window.choosePrimarySession(session))
            std::fprintf(stderr, "lumivane: the meet shown has no session \"%s\"; no primary session is chosen\n",
                         qPrintable(session));
        // Comes after the choice of the session, so that Start finds it already made.
        if (parser.isSet(options.unattendedStart))
            window.liveScores().startWhenShown();
        result = app.exec();
    }
    // The handler belongs to the window, which is destroyed before app; without this, app would
    // keep a dangling pointer.
    app.setErrorHandler(nullptr);
    programLog.recordStop(result);
    return result;
}
