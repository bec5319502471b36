#include "units/GraphicsFile.h"

#include <QDir>
#include <QFileInfo>

namespace lumivane {

namespace {

// SVG is left out on purpose: it may carry script that would run as one of the pages.
constexpr std::pair<const char*, const char*> ImageTypes[] = {
    {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
    {"gif", "image/gif"}, {"bmp", "image/bmp"},  {"webp", "image/webp"},
};

bool isBaseName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
           && !name.contains(QChar(0));
}

} // namespace

QByteArray GraphicsFile::contentTypeOf(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    for (const auto& [extension, type] : ImageTypes)
        if (suffix == QLatin1String(extension))
            return type;
    return {};
}

std::optional<GraphicsFile::Picture> GraphicsFile::find(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isBaseName(name))
        return std::nullopt;
    const QByteArray type = contentTypeOf(name);
    if (type.isEmpty())
        return std::nullopt;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(name));
    // A link inside the folder that leads elsewhere is outside the folder.
    if (root.isEmpty() || !file.isFile() || !file.isReadable() || file.canonicalPath() != root
        || file.size() > MaxBytes)
        return std::nullopt;
    return Picture{file.filePath(), file.size(), type};
}

} // namespace lumivane
