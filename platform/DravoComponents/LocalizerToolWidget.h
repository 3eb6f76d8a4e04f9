#pragma once
// The message translation tool: every message key of a program's message files with its text
// in a chosen language, edited in a table (DataLocalizer holds the messages; see there what
// each mode edits). A language box picks the language, a box of filters (searchMessageFiltering)
// and a search line narrow the messages; a filter's explanation shows under the table.
//
// The caller loads the base messages (loadBase), registers any customised ones with the
// localizer (dataLocalizer()), calls loaded() to fill the table, and saves what is its own;
// the tool writes only its base files (saveBase). Each edit by the user emits modified() and
// sets isModified() until the caller clears it.
//
//   LocalizerToolWidget tool(parent, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
//   tool.loadBase({});
//   tool.loaded();

#include "DataLocalizer.h"
#include "FilteringMessageItemInfos.h"

#include <QFileInfoList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class LocalizerToolWidget : public QWidget
{
    Q_OBJECT
public:
    enum Column { COLUMN_KEY = 0, COLUMN_REFERENCE = 1, COLUMN_TEXT = 2 };

    LocalizerToolWidget(QWidget* parent, DataLocalizer::ModeLocalizer mode, const LocalizerToolInput& input);
    ~LocalizerToolWidget() override;

    // Text of the save buttons.
    static QString saveButtonLabel();
    static QFileInfoList listTranslationFiles(const QString& folder, const QString& prefix)
    {
        return DataLocalizer::listTranslationFiles(folder, prefix);
    }
    static QString langFromFilename(const QString& path) { return DataLocalizer::langFromFilename(path); }

    DataLocalizer* dataLocalizer() { return &mData; }
    DataLocalizer::ModeLocalizer mode() const { return mData.mode(); }

    // Reads the base messages; `keys` are not offered for editing. False when a file can't be
    // read (errorString()).
    bool loadBase(const QStringList& keys);
    // Base and customised messages are complete: fills the language box and the table.
    void loaded();
    // Writes the base files the tool changed (administration mode only).
    bool saveBase();
    QString errorString() const { return mError; }

    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }

    // Offers a language (with or without base messages); before loaded().
    virtual void loadLangDatas(const QString& lang);
    // The filters offered besides "All messages"; none in the base.
    virtual QList<FilteringMessageItemInfos> searchMessageFiltering() const;

    // Whether a message is edited on several lines (Return then starts a new line; the edit
    // ends when the focus leaves the cell or on Tab): by default, a message whose reference or
    // edited text holds a line break.
    virtual bool isMultiLineMessage(const QString& key) const;

    QString currentLang() const;
    // The row of a key in the table, -1 when it has none.
    int rowOfKey(const QString& key) const;

    QComboBox* langBox() const { return mLangBox; }
    QComboBox* filterBox() const { return mFilterBox; }
    QLineEdit* searchEdit() const { return mSearch; }
    QTableWidget* table() const { return mTable; }
    QLabel* infoLabel() const { return mInfoText; }

signals:
    void modified();

private slots:
    void fillTexts();
    void applyFilters();
    void onItemChanged(QTableWidgetItem* item);

private:
    DataLocalizer mData;
    QList<FilteringMessageItemInfos> mFilters;
    QComboBox* mLangBox;
    QComboBox* mFilterBox;
    QLineEdit* mSearch;
    QTableWidget* mTable;
    QGroupBox* mInfoBox;
    QLabel* mInfoText;
    QString mError;
    bool mModified = false;
    bool mFilling = false;
};
