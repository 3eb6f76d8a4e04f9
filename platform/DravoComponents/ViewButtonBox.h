#pragma once
// Ties buttons (toolbar buttons, push buttons) to a list view's operations by role and
// enables them from the view's selection.
//
// The view is any widget with, by name:
// - the signal selectionCountChanged(int count);
// - the no-argument slots addDocument(), removeSelectedDocuments(), editSelectedDocuments()
//   and duplicateSelectedDocuments(), which the roles call.
// Role ROLE_ADD is always enabled; the others need at least one selected row.
//
//   auto* box = new ViewButtonBox(this);
//   box->connectWidgetSelection(view);
//   box->addButton(ViewButtonBox::ROLE_REMOVE, removeButton);

#include <QList>
#include <QMap>
#include <QPointer>
#include <QIcon>
#include <QWidget>

class QAbstractButton;
class QToolButton;

class ViewButtonBox : public QWidget
{
    Q_OBJECT
public:
    enum Role { ROLE_ADD = 1, ROLE_REMOVE = 2, ROLE_EDIT = 3, ROLE_DUPLICATE = 5 };

    explicit ViewButtonBox(QWidget* parent);

    // Follows `view`'s selection and sends the roles to it (replaces a previous view).
    void connectWidgetSelection(QWidget* view);
    QWidget* connectedWidget() const { return mView; }
    // Registers a button under a role: its clicked() runs the role; it is enabled with the role.
    void addButton(int role, QAbstractButton* button);
    QList<QAbstractButton*> buttons(int role) const;
    // A flat tool button showing `iconFile` (a file of the widget kit's icon folder) with
    // `toolTip`, registered under `role`; a child of `parent`, which places it. Disabled, its
    // icon is faded, so that a button with nothing to act on looks it.
    QToolButton* addToolButton(int role, const QString& iconFile, const QString& toolTip, QWidget* parent);
    // The icon of `path` with a faded copy for the disabled state.
    static QIcon iconFadedWhenDisabled(const QString& path);

    int selectionCount() const { return mSelectionCount; }
    bool isRoleEnabled(int role) const;
    // The view's slot a role calls (empty for an unknown role).
    static QByteArray slotOfRole(int role);

public slots:
    // Calls the role's slot of the view when the role is enabled; false otherwise.
    bool triggerRole(int role);

private slots:
    void onSelectionCountChanged(int count);

private:
    void updateButtons();

    QPointer<QWidget> mView;
    QMap<int, QList<QPointer<QAbstractButton>>> mButtons;
    int mSelectionCount = 0;
};
