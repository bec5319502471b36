#include "tiebreak/LocalGymnastCopy.h"

#include "db/Database.h"
#include "db/SchemaCreator.h"
#include "db/SchemaDictionaries.h"

#include <QVariantList>

namespace lumivane {

namespace {

// Rows handed to one prepared insert at a time: the insert's values never exist a second time
// for the whole meet, and preparing the statement again costs next to nothing.
constexpr int RowsPerBatch = 256;

TableDefinition copyDefinition()
{
    TableDefinition table = dictionary::gymnasts();
    table.name = LocalGymnastCopy::tableName();
    // The working database holds no meets, gyms or event groups to refer to, and the rankings
    // scan one meet's rows: the primary key (MeetID, Num) is the only index worth keeping.
    table.references.clear();
    table.indexes.clear();
    return table;
}

} // namespace

LocalGymnastCopy::LocalGymnastCopy(Database& working) : m_working(working), m_table(copyDefinition())
{
}

int LocalGymnastCopy::copy(Database& meet, int meetId)
{
    const qsizetype columnCount = m_table.fields.size();
    QStringList read; // date-times as the text a SQLite meet database holds, whichever the engine
    for (const FieldDefinition& field : m_table.fields)
        read << (field.type == FieldType::DateTime ? meet.dialect().timestampAsText(field.name)
                                                   : SqlDialect::name(field.name));
    ResultSet rows = meet.query(
        QStringLiteral("select %1 from Gymnasts where MeetID = ?").arg(read.join(QStringLiteral(", "))), {meetId});

    // All rows first, noting the columns that hold anything: a column empty in every row is
    // left to its default rather than bound thousands of times, which is most of the work.
    QList<QVariantList> gymnasts;
    QList<bool> filled(columnCount, false);
    while (rows.next()) {
        QVariantList values;
        values.reserve(columnCount);
        for (int column = 0; column < columnCount; ++column) {
            values.append(rows.value(column));
            if (!filled.at(column) && !values.constLast().isNull())
                filled[column] = true;
        }
        gymnasts.append(std::move(values));
    }
    QList<int> columns;
    QStringList names;
    for (int column = 0; column < columnCount; ++column) {
        if (filled.at(column)) {
            columns << column;
            names << SqlDialect::name(m_table.fields.at(column).name);
        }
    }

    // One unit of work: should anything fail, the previous copy is back as it was.
    Transaction transaction(m_working);
    drop();
    for (const QString& statement : SchemaCreator(m_working).statements(m_table))
        m_working.exec(statement);
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(m_table.name, names.join(QStringLiteral(", ")),
                                    QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    QList<QVariantList> batch;
    batch.reserve(RowsPerBatch);
    for (const QVariantList& gymnast : std::as_const(gymnasts)) {
        QVariantList values;
        values.reserve(columns.size());
        for (const int column : std::as_const(columns))
            values.append(gymnast.at(column));
        batch.append(std::move(values));
        if (batch.size() == RowsPerBatch) {
            m_working.execEach(insert, batch);
            batch.clear();
        }
    }
    if (!batch.isEmpty())
        m_working.execEach(insert, batch);
    transaction.commit();
    return int(gymnasts.size());
}

void LocalGymnastCopy::drop()
{
    m_working.exec(QStringLiteral("drop table if exists %1").arg(m_table.name));
}

} // namespace lumivane
