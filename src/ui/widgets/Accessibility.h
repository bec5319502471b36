#pragma once

#include <QString>

class QLabel;
class QWidget;
struct QMetaObject;

namespace lumivane {

// What screen readers and automation are told of the windows and their controls.

// The name announced for `control`. A checked drop-down's list, which takes the focus, gets
// the name as well.
void nameControl(QWidget* control, const QString& name);

// Makes `label` the label of `control`: its buddy (for the keyboard and the labelled-by
// relation) and, without a trailing colon, its name. Call it again when the label's text
// changes. Returns `label`.
QLabel* labelControl(QLabel* label, QWidget* control);

// Windows of this class, built on a plain QWidget, are announced as windows: Qt would
// announce them as a client area (a "filler").
void announceAsWindow(const QMetaObject& windowClass);

} // namespace lumivane
