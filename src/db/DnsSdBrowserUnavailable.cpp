#include "db/DnsSdBrowser.h"

// Built where the platform has no Avahi: the scan's network part finds nothing.
namespace lumivane::DnsSdBrowser {

QList<DnsSdService> browse(const char*, int)
{
    return {};
}

} // namespace lumivane::DnsSdBrowser
