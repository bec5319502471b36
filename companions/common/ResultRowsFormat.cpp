/*
 * Renders result rows as text in one of three formats. The caller first turns a format name into
 * an enum value, then passes it with the rows to formatResultRows. TSV and CSV share the column
 * order given by fields and differ in how each field is protected, while JSON builds named members
 * and leaves escaping to Qt.
 */
#include "ResultRowsFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace lumivane {

namespace {

// A tab or line break inside a field would split the row.
QString tsvField(QString value)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r')})
        value.replace(c, QLatin1Char(' '));
    return value;
}

// Quotes a field only if it holds a comma, a quote or a line break. Inner quotes are doubled
// first, so Lee "Jo" becomes "Lee ""Jo""".
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// This order must match the CSV header line written in formatResultRows.
QStringList fields(const ResultsRow& row)
{
    return {row.Place, row.Name, row.Team, row.Score};
}

} // namespace

// The comparison is exact, so "CSV" in capitals gives no format.
std::optional<ResultRowsFormat> resultRowsFormat(const QString& name)
{
    if (name == QLatin1String("tsv"))
        return ResultRowsFormat::Tsv;
    if (name == QLatin1String("csv"))
        return ResultRowsFormat::Csv;
    if (name == QLatin1String("json"))
        return ResultRowsFormat::Json;
    return std::nullopt;
}

QString formatResultRows(const QList<ResultsRow>& rows, ResultRowsFormat format)
{
    QString text;
    // With no rows TSV gives empty text, CSV its header alone and JSON an empty array.
    switch (format) {
    case ResultRowsFormat::Tsv:
        for (const ResultsRow& row : rows) {
            QStringList line;
            for (const QString& field : fields(row))
                line << tsvField(field);
            text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        break;
    case ResultRowsFormat::Csv: {
        // RFC 4180: lines end in CRLF.
        text = QStringLiteral("place,name,team,score\r\n");
        for (const ResultsRow& row : rows) {
            QStringList line;
            for (const QString& field : fields(row))
                line << csvField(field);
            text += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        break;
    }
    case ResultRowsFormat::Json: {
        QJsonArray array;
        for (const ResultsRow& row : rows)
            array.append(QJsonObject{{QStringLiteral("place"), row.Place},
                                     {QStringLiteral("name"), row.Name},
                                     {QStringLiteral("team"), row.Team},
                                     {QStringLiteral("score"), row.Score}});
        text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        break;
    }
    }
    return text;
}

} // namespace lumivane
