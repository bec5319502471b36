/*
 * Builds the wording of the questions as plain values; showing them and acting on the answer are
 * left to the caller. The fields of TaskDialogText are filled by position: title, icon, main line,
 * body, hidden detail, and the two labels that show and hide it. All but the icon are text, so a
 * swapped pair would still compile and appear in the wrong place. The two version questions share
 * one builder.
 */
#include "db/ConnectionDialogs.h"

#include "db/SchemaCatalog.h"

namespace lumivane::ConnectionDialogs {

namespace {

const QString ConnectionTitle = QStringLiteral("Kestrova Server Connection");
const QString VersionTitle = QStringLiteral("Database Version Mismatch");
// Asked when the server is not registered or cannot be connected to. LocateAnother is for a
// missing or broken alias and also tells the operator what to do after a no.
const QString ChooseAnother = QStringLiteral("Would you like to select a different server?");
const QString LocateAnother = QStringLiteral("Would you like to try to locate a different server?  "
                                             "If not, please run Kestrova to create a new database.");

// comparison: "older" or "newer" than the version this program expects.
TaskDialogText versionMismatch(const QString& serverName, quint32 found, const QString& comparison,
                               const QString& explanation)
{
    // Passing both values to one arg() call replaces the markers in a single pass, so a server
    // name that contains "%2" is shown as it is.
    return {VersionTitle,
            MessageIcon::Warning,
            QStringLiteral("The database version you are accessing on the server \"%1\" is %2 than the database "
                           "version that Lumivane is expecting.")
                .arg(serverName, comparison),
            QStringLiteral("Database version accessed: %1\n"
                           "Database version expected: %2\n"
                           "\n"
                           "%3\n"
                           "\n"
                           "Would you like to select a different Kestrova Database on a different server?")
                .arg(versionText(found), schemaVersionText(), explanation),
            {},
            {},
            {}};
}

} // namespace

TaskDialogText notRegistered(const QString& serverName)
{
    return {ConnectionTitle,
            MessageIcon::Error,
            QStringLiteral("Lumivane was unable to find the server \"%1\" in the list of registered servers.")
                .arg(serverName),
            ChooseAnother,
            {},
            {},
            {}};
}

// The one question here with a hidden detail. The reason is appended as it came, line breaks
// included, and the two labels belong to it.
TaskDialogText unableToConnect(const QString& serverName, const QString& reason)
{
    return {ConnectionTitle,
            MessageIcon::Error,
            QStringLiteral("Lumivane was unable to connect to the server \"%1\".").arg(serverName),
            ChooseAnother,
            QStringLiteral("The reason is:\n") + reason,
            QStringLiteral("Show reason"),
            QStringLiteral("Hide reason")};
}

TaskDialogText aliasMissing(const QString& serverName)
{
    return {ConnectionTitle,
            MessageIcon::Question,
            QStringLiteral("The \"Kestrova\" database alias could not be found on the server \"%1\".").arg(serverName),
            LocateAnother,
            {},
            {},
            {}};
}

// Same title, icon and question as aliasMissing(); just the main line tells a broken alias from an
// absent one.
TaskDialogText aliasUnusable(const QString& serverName)
{
    return {ConnectionTitle,
            MessageIcon::Question,
            QStringLiteral("The \"Kestrova\" database alias on the server \"%1\" is not properly configured and "
                           "cannot be used.")
                .arg(serverName),
            LocateAnother,
            {},
            {},
            {}};
}

// The comparison word describes the database and the explanation describes the program, so they
// are opposites: "older" goes with a newer program. The number found is only displayed; the caller
// must have compared it already.
TaskDialogText olderDatabase(const QString& serverName, quint32 found)
{
    return versionMismatch(serverName, found, QStringLiteral("older"),
                           QStringLiteral("It is most likely because your version of Lumivane is newer than the "
                                          "version of Kestrova that was used to create the database.  "
                                          "You should run Kestrova to update the database to the current version."));
}

// The mirror of olderDatabase(): here the program is behind, so the advice is to update it rather
// than the database.
TaskDialogText newerDatabase(const QString& serverName, quint32 found)
{
    return versionMismatch(serverName, found, QStringLiteral("newer"),
                           QStringLiteral("It is most likely because your version of Lumivane is older than the "
                                          "version of Kestrova that was used to create the database.  "
                                          "You should consider updating Lumivane to the most current version.  "
                                          "Please visit the Ondrevik Systems web site for more information."));
}

} // namespace lumivane::ConnectionDialogs
