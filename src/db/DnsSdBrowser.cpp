/*
 * Runs an Avahi client on a private poll loop in the calling thread, so browse blocks until the
 * wait ends. The browser callback starts a resolver for each new announcement, and the resolver
 * callback appends each answer to the Browse on the caller's stack, which travels as the context
 * pointer. The callbacks run inside the poll's iterations, so the list needs no lock.
 */
#include "db/DnsSdBrowser.h"

#include <QDeadlineTimer>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/simple-watch.h>

namespace lumivane::DnsSdBrowser {

namespace {

struct Browse {
    AvahiClient* client = nullptr;
    QList<DnsSdService> found;
};

void resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
              const char*, const char*, const char*, const AvahiAddress* address, uint16_t port, AvahiStringList*,
              AvahiLookupResultFlags, void* context)
{
    auto* browse = static_cast<Browse*>(context);
    if (event == AVAHI_RESOLVER_FOUND && address) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        browse->found.append({QString::fromUtf8(name), QString::fromLatin1(text), int(port)});
    }
    // Freed after its first event, found or failed, so one resolver adds at most one entry. A
    // service seen on two interfaces has two resolvers and can be listed twice.
    avahi_service_resolver_free(resolver);
}

void browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
             const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* context)
{
    auto* browse = static_cast<Browse*>(context);
    if (event != AVAHI_BROWSER_NEW)
        return;
    // Resolvers still running when the wait ends go with the client.
    avahi_service_resolver_new(browse->client, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                               AvahiLookupFlags(0), resolved, browse);
}

} // namespace

QList<DnsSdService> browse(const char* serviceType, int waitMs)
{
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    if (!poll)
        return {};
    Browse browse;
    int error = 0;
    browse.client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0), nullptr, nullptr, &error);
    if (browse.client) {
        if (avahi_service_browser_new(browse.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, serviceType, nullptr,
                                      AvahiLookupFlags(0), browsed, &browse)) {
            const QDeadlineTimer deadline(waitMs);
            while (!deadline.hasExpired()) {
                // Waits no longer than the time left, so a silent network still ends at the
                // deadline. A nonzero result ends the wait early and keeps what was found.
                if (avahi_simple_poll_iterate(poll, int(qMax<qint64>(1, deadline.remainingTime()))) != 0)
                    break;
            }
        }
        avahi_client_free(browse.client); // with its browser and resolvers
    }
    avahi_simple_poll_free(poll);
    return browse.found;
}

} // namespace lumivane::DnsSdBrowser
