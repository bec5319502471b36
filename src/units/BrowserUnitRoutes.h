#pragma once

#include "units/UnitRequestRouter.h"

#include <optional>
#include <string_view>

namespace lumivane {

struct DisplayUnitServiceConfig;

// The pages for browsers on the display-unit service, a table with one row per page: the
// browser display unit (/display, /overlay), the operator's previews (/preview, /wall),
// the units' health (/status.json), a unit's current screen (/screen), the pages' script
// and style, and the graphics folder (/graphics/). Answered on the I/O thread from the
// program's resources, the health store and the graphics folder: nothing here queues,
// takes a command or registers a unit. They answer GET and HEAD; a parameter that is not
// the page's, given twice or with a bad value gets 400.
class BrowserUnitRoutes {
public:
    // Polling interval of a browser unit in seconds: default and bounds.
    static constexpr int DefaultInterval = 3;
    static constexpr int MinInterval = 1;
    static constexpr int MaxInterval = 60;

    // The answer for `path` (the target without its query), or nothing when the path is
    // not one of these pages or `config` has no health store to read.
    static std::optional<UnitRequestRouter::Route>
    answer(std::string_view path, const UnitRequestRouter::Request& request, const DisplayUnitServiceConfig& config);
};

} // namespace lumivane
