#include "tiebreak/LocalGymnastCopy.h"

#include "db/Database.h"
#include "db/SchemaCreator.h"
#include "db/SchemaDictionaries.h"

#include <QDateTime>
#include <QVariantList>

namespace lumivane {

namespace {

// Rows handed to one prepared insert at a time: few enough to keep memory small whatever the
// meet's size, enough that preparing the statement again costs next to nothing.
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

LocalGymnastCopy::LocalGymnastCopy(Database& working) : m_working(working), m_table(copyDefinition()) {}

int LocalGymnastCopy::copy(Database& meet, int meetId)
{
    QStringList names;
    for (const FieldDefinition& field : m_table.fields)
        names << SqlDialect::name(field.name);
    const QString columnList = names.join(QStringLiteral(", "));
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(m_table.name, columnList,
                                    QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));

    ResultSet rows = meet.query(QStringLiteral("select %1 from Gymnasts where MeetID = ?").arg(columnList), {meetId});
    // One unit of work: should anything fail, the previous copy is back as it was.
    Transaction transaction(m_working);
    drop();
    for (const QString& statement : SchemaCreator(m_working).statements(m_table))
        m_working.exec(statement);

    QList<QVariantList> batch;
    batch.reserve(RowsPerBatch);
    int copied = 0;
    while (rows.next()) {
        QVariantList values;
        values.reserve(names.size());
        for (int column = 0; column < names.size(); ++column) {
            // Date-times are kept as the text a SQLite meet database holds, whichever engine
            // they came from.
            const QVariant value = rows.value(column);
            values.append(value.typeId() == QMetaType::QDateTime && !value.isNull()
                              ? QVariant(SqlDialect::timestampText(value.toDateTime()))
                              : value);
        }
        batch.append(std::move(values));
        ++copied;
        if (batch.size() == RowsPerBatch) {
            m_working.execEach(insert, batch);
            batch.clear();
        }
    }
    if (!batch.isEmpty())
        m_working.execEach(insert, batch);
    transaction.commit();
    return copied;
}

void LocalGymnastCopy::drop()
{
    m_working.exec(QStringLiteral("drop table if exists %1").arg(m_table.name));
}

} // namespace lumivane
