#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace lumivane {

// The header band of the server windows: a picture and the window's title in large bold
// type, with room for small buttons at the right.
class DialogHeader : public QWidget {
    Q_OBJECT
public:
    explicit DialogHeader(const QString& title, QWidget* parent = nullptr);

    // Adds a small flat button with a hint at the right end of the band.
    QToolButton* addButton(const QString& objectName, const QString& hint, const QIcon& icon);

private:
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace lumivane
