/*
 * Turns text into a grid of dark and light modules through libqrencode and draws that grid as an
 * SVG picture. Only encode() constructs a code: it copies the library's result into a vector of
 * its own, so nothing of the library's memory outlives the call. svg() works from that copy alone,
 * measuring everything in modules and leaving the final size to the viewBox.
 */
#include "units/QrCode.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace lumivane {

std::optional<QrCode> QrCode::encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 lets the library pick the smallest symbol that fits, and the unique_ptr frees the
    // result on every return path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    std::vector<bool> dark(std::size_t(code->width) * std::size_t(code->width));
    // The library keeps one byte per module, row by row; only the lowest bit says dark, so the
    // others are masked off.
    for (std::size_t module = 0; module < dark.size(); ++module)
        dark[module] = (code->data[module] & 1) != 0;
    return QrCode(code->width, std::move(dark));
}

QByteArray QrCode::svg(const QString& caption) const
{
    const int side = m_size + 2 * QuietZone;
    // Room under the code for one line of text as tall as three modules.
    const int captionHeight = caption.isEmpty() ? 0 : 5;
    QString path;
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            // Coordinates shift by the quiet zone: a dark module at 0,0 becomes "M4 4h1v1h-1z", a
            // unit square.
            if (isDark(x, y))
                path += QStringLiteral("M%1 %2h1v1h-1z").arg(x + QuietZone).arg(y + QuietZone);
        }
    }
    QByteArray svg;
    QXmlStreamWriter writer(&svg);
    writer.writeStartElement(QStringLiteral("svg"));
    writer.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    writer.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(side).arg(side + captionHeight));
    writer.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    // SVG paints in document order, so the white background must come before the path.
    writer.writeEmptyElement(QStringLiteral("rect"));
    writer.writeAttribute(QStringLiteral("width"), QString::number(side));
    writer.writeAttribute(QStringLiteral("height"), QString::number(side + captionHeight));
    writer.writeAttribute(QStringLiteral("fill"), QStringLiteral("#fff"));
    writer.writeEmptyElement(QStringLiteral("path"));
    writer.writeAttribute(QStringLiteral("d"), path);
    writer.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000"));
    if (captionHeight > 0) {
        writer.writeStartElement(QStringLiteral("text"));
        writer.writeAttribute(QStringLiteral("x"), QString::number(side / 2.0));
        writer.writeAttribute(QStringLiteral("y"), QString::number(side + 2));
        writer.writeAttribute(QStringLiteral("font-family"), QStringLiteral("DejaVu Sans, Arial, sans-serif"));
        // A character is about 0.6 of the font size wide: a long address gets smaller type.
        const double fontSize = std::min(3.0, (side - 2) / (0.6 * double(caption.size())));
        // A 29-module code has side 37, so 40 characters give 35 / 24, written as 1.46; up to 19
        // characters keep the full 3.
        writer.writeAttribute(QStringLiteral("font-size"), QString::number(fontSize, 'f', 2));
        writer.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
        writer.writeCharacters(caption);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return svg;
}

} // namespace lumivane
