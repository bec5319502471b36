/*
 * Packs and unpacks the four-part schema version and lists the tables with the functions that
 * define them. A version travels as one 32-bit number, so a later version is also the larger
 * number; parseVersionText() and versionText() convert between that number and the dotted text.
 * The table list holds function pointers, so a definition is built only when a caller invokes its
 * builder.
 */
#include "db/SchemaCatalog.h"

#include "db/SchemaDictionaries.h"

#include <QStringList>

namespace lumivane {

quint32 encodeVersion(int major, int minor, int release, int build)
{
    return (quint32(major & 0xFF) << 24) | (quint32(minor & 0xFF) << 16) | (quint32(release & 0xFF) << 8)
           | quint32(build & 0xFF);
}

quint32 schemaVersion()
{
    return encodeVersion(5, 9, 6, 0);
}

QString versionText(quint32 version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((version >> 24) & 0xFF)
        .arg((version >> 16) & 0xFF)
        .arg((version >> 8) & 0xFF)
        .arg(version & 0xFF);
}

QString schemaVersionText()
{
    return versionText(schemaVersion());
}

bool parseVersionText(const QString& text, quint32& version)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        bytes[i] = parts[i].toInt(&ok);
        // Checked before packing, since encodeVersion() would quietly mask 256 to 0. On failure
        // the caller's version stays untouched.
        if (!ok || bytes[i] < 0 || bytes[i] > 255)
            return false;
    }
    version = encodeVersion(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

const QList<SchemaTable>& schemaTables()
{
    using namespace dictionary;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A table has to stand after those it refers to: QueueDone follows ScoreApps and
    // ScoreQueue, and Sessions follows Rotations.
    static const QList<SchemaTable> tables{
        {QStringLiteral("Category"), category},       {QStringLiteral("Countries"), countries},
        {QStringLiteral("DBVersion"), dbVersion},     {QStringLiteral("EmailTemplates"), emailTemplates},
        {QStringLiteral("Events"), events},           {QStringLiteral("Gyms"), gyms},
        {QStringLiteral("Coaches"), coaches},         {QStringLiteral("Host"), host},
        {QStringLiteral("JudgeDuties"), judgeDuties}, {QStringLiteral("Judges"), judges},
        {QStringLiteral("Labels"), labels},           {QStringLiteral("LabelSetup"), labelSetup},
        {QStringLiteral("Levels"), levels},           {QStringLiteral("DefAges"), defAges},
        {QStringLiteral("DBonus"), dBonus},           {QStringLiteral("Meets"), meets},
        {QStringLiteral("Gymnasts"), gymnasts},       {QStringLiteral("CoachAttend"), coachAttend},
        {QStringLiteral("Budgets"), budgets},         {QStringLiteral("Attend"), attend},
        {QStringLiteral("AgeGrp"), ageGrp},           {QStringLiteral("AgeDate"), ageDate},
        {QStringLiteral("NextID"), nextId},           {QStringLiteral("PartAwrd"), partAwrd},
        {QStringLiteral("Renumber"), renumber},       {QStringLiteral("ReportQueue"), reportQueue},
        {QStringLiteral("Roster"), roster},           {QStringLiteral("Rotations"), rotations},
        {QStringLiteral("ScoreApps"), scoreApps},     {QStringLiteral("ScoreQueue"), scoreQueue},
        {QStringLiteral("QueueDone"), queueDone},     {QStringLiteral("SessAgeGrp"), sessAgeGrp},
        {QStringLiteral("Sessions"), sessions},       {QStringLiteral("JudgePanels"), judgePanels},
        {QStringLiteral("States"), states},           {QStringLiteral("Transact"), transact},
        {QStringLiteral("Triggers"), triggers},
    };
    return tables;
}

} // namespace lumivane
