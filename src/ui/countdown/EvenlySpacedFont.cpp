/*
 * Picks a font for text that must line up in columns. evenlySpacedFont lists candidates in order
 * of preference, each brought to the size of the given font, and firstEvenlySpaced returns the
 * first one whose measured character widths agree.
 */
#include "ui/countdown/EvenlySpacedFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace lumivane {

namespace {

// Within this of a pixel two advances count as equal (they are kept as fractions).
constexpr qreal AdvanceTolerance = 0.01;

QFont withSizeOf(QFont font, const QFont& sized)
{
    // A QFont holds its size in points or in pixels, and the getter of the unit not in use returns
    // -1, so the size is copied in whichever unit `sized` uses.
    if (sized.pointSizeF() > 0)
        font.setPointSizeF(sized.pointSizeF());
    else if (sized.pixelSize() > 0)
        font.setPixelSize(sized.pixelSize());
    return font;
}

} // namespace

bool hasEvenAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
    for (const QChar c : QStringLiteral(" il1.:|'MW@m0_"))
        if (qAbs(metrics.horizontalAdvance(c) - width) > AdvanceTolerance)
            return false;
    // A font that measures each sample as zero would pass the comparison above, so a zero width
    // counts as not even.
    return width > 0;
}

QFont firstEvenlySpaced(const QList<QFont>& candidates)
{
    for (const QFont& candidate : candidates)
        if (hasEvenAdvances(candidate))
            return candidate;
    return candidates.isEmpty() ? QFont() : candidates.first();
}

QFont evenlySpacedFont(const QFont& sized)
{
    QList<QFont> candidates{withSizeOf(QFontDatabase::systemFont(QFontDatabase::FixedFont), sized)};
    QFont typewriter(QStringLiteral("monospace"));
    typewriter.setStyleHint(QFont::TypeWriter);
    candidates << withSizeOf(typewriter, sized);
    for (const char* family :
         {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Courier New", "Consolas", "Menlo", "Courier"})
        candidates << withSizeOf(QFont(QString::fromLatin1(family)), sized);
    return firstEvenlySpaced(candidates);
}

} // namespace lumivane
