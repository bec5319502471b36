#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumivane {

// A picture of the graphics folder named by a browser: base names only, image types only,
// never a file outside the folder (no separators, no "..", no link leading out). Found
// without reading it: the service sends it from disk in pieces.
class GraphicsFile {
public:
    // Larger files are not served: a 4K picture, even as an uncompressed BMP (25 MB), fits.
    static constexpr qint64 MaxBytes = 32 * 1024 * 1024;

    struct Picture {
        QString path;
        qint64 size = 0;
        QByteArray contentType;
    };

    // The file `name` of `folder`; nothing when the folder is not set, the name is not a
    // plain base name of an image type, or no such readable file of at most MaxBytes is
    // in the folder.
    static std::optional<Picture> find(const QString& folder, const QString& name);
    // The content type of an image name ("image/png"), empty for any other name.
    static QByteArray contentTypeOf(const QString& name);
};

} // namespace lumivane
