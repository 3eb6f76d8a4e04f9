#pragma once
// Modal chooser of one code among many (a country, a language, a currency): a filter line above
// the entries, sorted by their text. OK or Return chooses the selected entry, or the only one the
// filter shows; with several shown and none selected they do nothing. A double click chooses the
// entry clicked. Typing a filter never selects an entry.
//
// The codes the caller gives are either left out of the entries (the ones it already lists) or
// preselected (the current value), as it asks.

#include "Dialog.h"

#include <QIcon>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CodeChooserDialog : public Dialog
{
    Q_OBJECT
public:
    enum CodesUse { ExcludeCodes, PreselectCodes };

    // The chosen entry's code; empty until one is chosen.
    QString selectedCode() const { return mSelectedCode; }

    QListWidget* list() const { return mList; }
    QLineEdit* filterEdit() const { return mFilter; }

public slots:
    void accept() override;

protected:
    CodeChooserDialog(QWidget* parent, const QString& title, const QString& filterPlaceholder);

    // Adds one entry; call fillDone() after the last.
    void addEntry(const QString& code, const QString& text, const QIcon& icon = QIcon());
    // Sorts the entries and applies `codes` (compared by normalized()).
    void fillDone(const QStringList& codes, CodesUse use);
    // The form under which codes are compared; lower case by default.
    virtual QString normalized(const QString& code) const;

private slots:
    void applyFilter(const QString& text);
    void updateOkButton();

private:
    QListWidgetItem* chosenItem() const;

    QLineEdit* mFilter = nullptr;
    QListWidget* mList = nullptr;
    QPushButton* mOkButton = nullptr;
    QString mSelectedCode;
};
