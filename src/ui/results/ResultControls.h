#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lumivane {

class CheckedComboBox;

// The controls of the results window and its parts, made with their object names.
namespace ResultControls {

// A label; named when `objectName` is given (labels the window enables or renames).
QLabel* label(const QString& text, const QString& objectName = {});
// An edit of up to `digits` decimal digits.
QLineEdit* digitsEdit(const QString& objectName, int digits);
QSpinBox* spin(const QString& objectName, int minimum, int maximum, int value);
QPushButton* button(const QString& objectName, const QString& caption);
QCheckBox* checkBox(const QString& objectName, const QString& caption);
// A checked drop-down over the rows of the model.
CheckedComboBox* checkedCombo(const QString& objectName, QAbstractItemModel* model);
// A titled group of radio buttons laid out in `columns` columns; `group` gets the buttons,
// their ids the item indexes.
QGroupBox* radioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
                      QButtonGroup*& group);
// Checks the button of `group` with this id, when there is one.
void checkButton(QButtonGroup* group, int id);

} // namespace ResultControls

} // namespace lumivane
