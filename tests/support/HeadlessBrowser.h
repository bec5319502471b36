#pragma once

#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace lumivane::test {

// A real Chromium without a screen, driven over its DevTools protocol on loopback: opens
// pages, evaluates script in them and takes screenshots. Every background request of the
// browser is switched off and every host name but loopback fails to resolve.
class HeadlessBrowser {
public:
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // False when Chromium is not installed or did not start.
    bool available() const { return m_connection != nullptr; }
    QString whyNotAvailable() const { return m_why; }

    // The calls below block; make them from a thread that is not serving the service.
    bool open(const QString& url, int width = 1280, int height = 720);
    // The value of a script expression (promises are awaited); undefined on failure.
    QJsonValue evaluate(const QString& expression);
    // Evaluates `expression` until it is true; false when the time ran out.
    bool waitFor(const QString& expression, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // A PNG of the page as shown.
    QByteArray screenshot();
    // With LUMIVANE_SCREENSHOT_DIR set, saves the page as NAME.png there (for the README;
    // never compared).
    void saveScreenshotIfAsked(const QString& name);

private:
    class Connection;

    QJsonValue call(const QString& method, const QJsonObject& params);

    QTemporaryDir m_profile;
    QProcess m_process;
    std::unique_ptr<Connection> m_connection;
    QString m_why;
    int m_nextId = 0;
};

} // namespace lumivane::test
