#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <map>

namespace lumivane::test {

// The window's accessible objects as assistive technology walks them: the window's own
// first, then every object under it.
inline QList<QAccessibleInterface*> accessibleTree(QWidget& window)
{
    QList<QAccessibleInterface*> tree;
    QList<QAccessibleInterface*> waiting{QAccessible::queryAccessibleInterface(&window)};
    while (!waiting.isEmpty()) {
        QAccessibleInterface* item = waiting.takeFirst();
        if (!item)
            continue;
        tree << item;
        for (int i = 0; i < item->childCount(); ++i)
            waiting << item->child(i);
    }
    return tree;
}

// The name assistive technology is given for a control. Qt on Unix announces a drop-down by
// its value and tells its label through the labelled-by relation; elsewhere a drop-down is
// announced by the name it was given, as every other control is everywhere.
inline QString announcedName(QAccessibleInterface& item)
{
    if (item.role() != QAccessible::ComboBox)
        return item.text(QAccessible::Name);
    const auto labels = item.relations(QAccessible::Label);
    if (!labels.isEmpty()) {
        QString label = labels.first().first->text(QAccessible::Name);
        return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label;
    }
    auto* widget = qobject_cast<QWidget*>(item.object());
    return widget ? widget->accessibleName() : QString();
}

// The names announced for the controls of `window` that take a value (drop-downs, spin boxes,
// edit boxes, not the editors inside them), by object name; a control without one is listed
// by its nearest named ancestor's name.
inline std::map<QString, QString> valueControlNames(QWidget& window)
{
    std::map<QString, QString> names;
    for (QAccessibleInterface* item : accessibleTree(window)) {
        const QAccessible::Role role = item->role();
        if (role != QAccessible::ComboBox && role != QAccessible::SpinBox && role != QAccessible::EditableText)
            continue;
        QObject* control = item->object();
        QObject* parent = control ? control->parent() : nullptr;
        if (!control || qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            continue;
        QObject* named = control;
        while (named->objectName().isEmpty() && named->parent())
            named = named->parent();
        names[named->objectName()] = announcedName(*item);
    }
    return names;
}

} // namespace lumivane::test
