#pragma once
// Layout shared by the windows in which the merchant maintains tiles of items (characteristics,
// attribute groups).

class Dialog;
class MainItemDocView;
class QString;
class ViewButtonBox;

// Lays out `dialog`: the language toolbar, the introduction, `view` with Add, Remove and Edit
// buttons on its right, and a Close button; the view follows the edition language. Returns the
// button box bound to the view's selection.
ViewButtonBox* layoutItemManagementDialog(Dialog* dialog, const QString& introduction, MainItemDocView* view);
