#pragma once

#include <QString>
#include <optional>

namespace lumivane {

// A picture of the graphics folder named by a browser: base names only, image types only,
// never a file outside the folder (no separators, no "..", no link leading out).
class GraphicsFile {
public:
    // Larger files are not served.
    static constexpr qint64 MaxBytes = 32 * 1024 * 1024;

    struct Image {
        QByteArray bytes;
        QByteArray contentType;
    };

    // The file `name` of `folder`; nothing when the folder is not set, the name is not a
    // plain base name of an image type, or no such readable file is in the folder.
    static std::optional<Image> read(const QString& folder, const QString& name);
    // The content type of an image name ("image/png"), empty for any other name.
    static QByteArray contentTypeOf(const QString& name);
};

} // namespace lumivane
