#pragma once

#include "units/LiveDocumentStore.h"
#include "units/UnitRequestRouter.h"

#include <string_view>

namespace lumivane {

// The answer to GET or HEAD /live.json from the current document: the document with its
// entity tag, Last-Modified and a short public Cache-Control, so that any web cache may
// carry it; "304 Not Modified" without a body when If-None-Match names its tag; 503 until
// the first document is published. A malformed If-None-Match names no tag.
class LiveDocumentReply {
public:
    // How long a copy may be used without asking again, in seconds.
    static constexpr int MaxAgeSeconds = 2;

    static HttpReply answer(const LiveDocumentStore::Document* document, const UnitRequestRouter::Request& request);

    // Whether an If-None-Match value names `etag` ("*" names any), compared as RFC 9110
    // compares there: a weak tag ("W/...") matches its strong twin.
    static bool names(std::string_view ifNoneMatch, std::string_view etag);
};

} // namespace lumivane
