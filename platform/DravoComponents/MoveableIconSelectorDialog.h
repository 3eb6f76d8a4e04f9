#pragma once
// The choice among offered images: a list of image tiles that the user ticks, and a message
// shown while none is ticked. ButtonMoveableIconSelector runs it for its choice.
//
//   MoveableIconSelectorDialog dialog(parent, tr("Tick the images"));
//   dialog.addItem("12", "/path/photo.png");
//   dialog.setTickedKeys({"12"});
//   if (dialog.exec() == QDialog::Accepted)
//       use(dialog.tickedKeys());

#include "Dialog.h"

#include <QStringList>

class QLabel;
class QListWidget;

class MoveableIconSelectorDialog : public Dialog
{
    Q_OBJECT
public:
    explicit MoveableIconSelectorDialog(QWidget* parent, const QString& emptySelectionMessage = QString());

    // Offers the image `imagePath` under `key`, unticked.
    void addItem(const QString& key, const QString& imagePath);
    void setTickedKeys(const QStringList& keys);
    // The ticked keys, in the list's order.
    QStringList tickedKeys() const;
    QListWidget* list() const { return mList; }

private:
    void updateEmptyMessage();

    QListWidget* mList;
    QLabel* mEmptyMessage;
};
