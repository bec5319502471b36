#include "units/LiveDocumentStore.h"

#include <QCryptographicHash>
#include <QLocale>

namespace lumivane {

void LiveDocumentStore::publish(const QByteArray& json, const QDateTime& changed)
{
    auto document = std::make_shared<Document>();
    document->body = json.toStdString();
    // The same document gives the same tag, also after a restart: a cache or a phone
    // holding it is told "not modified".
    const QByteArray digest = QCryptographicHash::hash(json, QCryptographicHash::Sha256).left(12);
    document->etag = '"' + digest.toBase64(QByteArray::Base64UrlEncoding).toStdString() + '"';
    document->lastModified =
        QLocale::c().toString(changed.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toStdString();
    const std::lock_guard lock(m_mutex);
    m_document = std::move(document);
}

std::shared_ptr<const LiveDocumentStore::Document> LiveDocumentStore::current() const
{
    const std::lock_guard lock(m_mutex);
    return m_document;
}

void LiveDocumentStore::publishAddressCode(const QByteArray& svg)
{
    const std::lock_guard lock(m_mutex);
    m_addressCode = svg;
}

QByteArray LiveDocumentStore::addressCode() const
{
    const std::lock_guard lock(m_mutex);
    return m_addressCode;
}

} // namespace lumivane
