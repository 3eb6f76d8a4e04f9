#pragma once
// Resource paths of the widget library's own pictures.

#include <QString>

class WidgetKitFileResources
{
public:
    // Folder of the toolbar icons, ending with "/" (e.g. "back.png" inside).
    static QString iconToolbarPath();
    // Folder of the list item icons ("remove_icon.png", "rename_icon.png").
    static QString iconItemViewPath();
    // Folder of the action icons ("add.png", "delete.png", "duplicate.png", "edit.png").
    static QString iconMiscPath();
    // The check icon: a tick when checked, a cross otherwise.
    static QString iconCheck(bool checked);
};
