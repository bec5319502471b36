#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace lumivane {

// A QR code of a text, made by libqrencode (the one place that knows the library): its
// modules, dark or light, row by row, and the same as an SVG picture for a browser.
class QrCode {
public:
    // The modules a reader wants clear around the code.
    static constexpr int QuietZone = 4;

    // The code of `text` (UTF-8, medium error correction); nothing when it is too long for
    // a QR code or the library fails.
    static std::optional<QrCode> encode(const QString& text);

    // Modules per side, without the quiet zone.
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_dark[std::size_t(y * m_size + x)]; }

    // Black modules on white with the quiet zone around them and `caption` written under
    // the code, scaled to whatever box shows it.
    QByteArray svg(const QString& caption) const;

private:
    QrCode(int size, std::vector<bool> dark) : m_size(size), m_dark(std::move(dark)) {}

    int m_size = 0;
    std::vector<bool> m_dark;
};

} // namespace lumivane
