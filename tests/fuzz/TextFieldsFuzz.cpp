// The short texts the program parses from outside: schema version text, database
// addresses, server addresses, discovery datagrams. Errors are thrown as the program's own
// types; nothing else may happen. (A request's birthday lists are read with the request:
// ResultRequestFuzz.)
#include "core/DbError.h"
#include "db/DatabaseTarget.h"
#include "db/SchemaCatalog.h"
#include "db/ServerAddress.h"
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
    return 0;
}
