#pragma once

#include <QByteArray>
#include <QDateTime>
#include <memory>
#include <mutex>
#include <string>

namespace lumivane {

// The spectators' live document as the service serves it: handed over whole each time it
// changes, read by the I/O thread for every request of /live.json. A request is answered
// from this copy in memory; nothing is computed per request. Written on the main thread,
// read on the I/O thread, hence the lock; a reader keeps the document it took while a
// newer one is published. Besides, the QR code of the spectators' address that boards
// show (/qr.svg).
class LiveDocumentStore {
public:
    struct Document {
        std::string body;         // the JSON
        std::string etag;         // a strong entity tag of the body, quotes included
        std::string lastModified; // when it changed, as an HTTP date
    };

    // Replaces the document: `json` as it changed at `changed`.
    void publish(const QByteArray& json, const QDateTime& changed);
    // The current document; null before the first is published.
    std::shared_ptr<const Document> current() const;

    // The QR code of the spectators' address as an SVG picture; empty: there is none.
    void publishAddressCode(const QByteArray& svg);
    QByteArray addressCode() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Document> m_document;
    QByteArray m_addressCode;
};

} // namespace lumivane
