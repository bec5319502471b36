// The short texts the program parses from outside: schema version text, database
// addresses, server addresses, birthday lists of a ranking, discovery datagrams. Errors are
// thrown as the program's own types; nothing else may happen.
#include "core/DbError.h"
#include "db/DatabaseTarget.h"
#include "db/SchemaCatalog.h"
#include "db/ServerAddress.h"
#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "tiebreak/RankingError.h"
#include "tiebreak/RankingFilter.h"
#include "units/DiscoveryAnswer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace lumivane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DiscoveryAnswer::answers(bytes);

    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    quint32 version = 0;
    if (parseVersionText(text, version)) {
        quint32 again = 0;
        if (!parseVersionText(versionText(version), again) || again != version)
            __builtin_trap(); // a version read must read again from its own text
    }
    try {
        DatabaseTarget::parse(text).displayName();
    } catch (const DbError&) {
    }
    ServerAddress::parse(text);
    ServerAddress::namesFile(text);

    // Two lists: the text up to the first '|' and the rest.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    for (const SqlEngine engine : {SqlEngine::Sqlite, SqlEngine::Postgres}) {
        try {
            SqlText sql;
            RankingFilter::addBirthdayRanges(sql, SqlDialect(engine), text.left(bar),
                                             bar < 0 ? QString() : text.mid(bar + 1));
        } catch (const RankingError&) {
        }
    }
    return 0;
}
