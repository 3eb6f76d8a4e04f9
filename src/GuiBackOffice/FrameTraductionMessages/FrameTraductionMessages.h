#pragma once
// The frame in which the wording of the messages is edited language by language, in one of two
// modes: the application messages (1: the storefront's and e-mails' wording, reworded for this
// shop), or the administration messages (0: the program's own message files, for developers).
//
// In mode 1 the reworded messages of each language are one custom-language module document
// (DocumentModuleCustomLangSerializableWrapper), from which the shop's PHP file of that language
// is generated. Opening keeps one document per language (the first of several; none without a
// language); saving stores a document per language that has reworded messages and removes the
// others, in one transaction. A save that fails is said: the changes stay on screen and marked
// as not saved. Leaving with changes asks whether to save them; a save that fails then asks
// whether to leave without saving.
#include "DataLocalizer.h"
#include "FrameMarketBaseDialog.h"

#include <QList>

class Button;
class Document;
class MarketLocalizerToolWidget;

class FrameTraductionMessages : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    FrameTraductionMessages(QWidget* parent, DataLocalizer::ModeLocalizer mode, const LocalizerToolInput& input);

    DataLocalizer::ModeLocalizer mode() const { return mMode; }
    MarketLocalizerToolWidget* tool() const { return mTool; }
    Button* saveButton() const { return mSaveButton; }

    void loadMessages();
    // Every custom-language document of the project; false when they can't be listed.
    static bool listLangDocs(QList<Document>& documents);
    // The custom-language document of `lang`; false when there is none.
    static bool getLangDocs(const QString& lang, Document& document);

public slots:
    // Stores the changes; false (said to the merchant) when they could not be stored.
    bool saveMessages();
    void onModified();
    void accept() override;
    void reject() override;

private:
    void setModifiedState(bool modified);
    bool storeCustomizedLangs(QString* error);
    // After a failed save on leaving: true when the merchant leaves without saving.
    bool leaveWithoutSaving();

    MarketLocalizerToolWidget* mTool;
    Button* mSaveButton;
    DataLocalizer::ModeLocalizer mMode;
};
