/*
 * Maps one stored number, signed or unsigned, onto the unsigned 32-bit range.
 */
#include "db/DatabaseVersion.h"

#include "db/Database.h"

#include <limits>

namespace lumivane {

quint32 readDatabaseVersion(Database& db)
{
    ResultSet rows = db.query(QStringLiteral("select Version from DBVersion"));
    if (!rows.next() || rows.isNull(0))
        return 0;
    const qint64 stored = rows.integer(0);
    if (stored >= 0 && stored <= qint64(std::numeric_limits<quint32>::max()))
        return quint32(stored);
    // The cast wraps modulo 2^32, so a stored -2 comes back as 4294967294.
    if (stored >= std::numeric_limits<qint32>::min())
        return quint32(qint32(stored)); // written as a signed 32-bit number
    return 0;
}

} // namespace lumivane
