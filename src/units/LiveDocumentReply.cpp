/*
 * Turns the current live document, or its absence, into a 200, 304 or 503 reply. answer() builds
 * the caching headers before it looks at If-None-Match through names(), so a 304 carries the same
 * tag and dates as the full reply.
 */
#include "units/LiveDocumentReply.h"

namespace lumivane {

namespace http = boost::beast::http;

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool LiveDocumentReply::names(std::string_view ifNoneMatch, std::string_view etag)
{
    // The star counts only as the whole value; within a list it is unquoted and matches nothing.
    if (trimmed(ifNoneMatch) == "*")
        return true;
    while (!ifNoneMatch.empty()) {
        // Splitting at commas suffices, as the store's tags are quoted Base64url. With etag "b",
        // the value "a", W/"b" fails on its first piece, then matches once the second is trimmed
        // and loses its W/.
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view tag = trimmed(ifNoneMatch.substr(0, comma));
        ifNoneMatch = comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"' && tag == etag)
            return true;
    }
    return false;
}

HttpReply LiveDocumentReply::answer(const LiveDocumentStore::Document* document,
                                    const UnitRequestRouter::Request& request)
{
    if (document == nullptr) {
        HttpReply notYet{{http::status::service_unavailable, "text/plain; charset=utf-8"},
                         "The live results are not ready yet.\n"};
        notYet.header.fields.emplace_back(http::field::retry_after, "2");
        return notYet;
    }
    ReplyHeader header{http::status::ok, "application/json"};
    // HttpSession sets these fields after its own defaults, so this Cache-Control replaces its
    // no-store; the 503 above keeps no-store.
    header.fields = {{http::field::etag, document->etag},
                     {http::field::last_modified, document->lastModified},
                     {http::field::cache_control, "public, max-age=" + std::to_string(MaxAgeSeconds)}};
    // The header may be repeated in a request; one matching field is enough.
    const auto [first, last] = request.equal_range(http::field::if_none_match);
    for (auto field = first; field != last; ++field) {
        if (names(std::string_view(field->value().data(), field->value().size()), document->etag)) {
            header.status = http::status::not_modified;
            return {std::move(header), {}};
        }
    }
    return {std::move(header), document->body};
}

} // namespace lumivane
