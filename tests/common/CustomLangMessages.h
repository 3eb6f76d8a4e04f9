#pragma once
// The storefront messages as the merchant rewords them in the messages frame's tool, and as the
// project stores them: one custom-language document per language.
#include "ConditionWait.h"
#include "ShopDb.h"

#include "DocumentModuleCustomLangSerializableWrapper.h"
#include "FrameTraductionMessages.h"
#include "MarketLocalizerToolWidget.h"
#include "MerchantClicks.h"
#include "ModuleCustomLangSerializableSettings.h"

#include <QLineEdit>
#include <QMap>
#include <QTableWidget>
#include <QtTest>

// The stored custom-language documents: language → its messages (key → text).
inline QMap<QString, QMap<QString, QString>> storedCustomLangs()
{
    QMap<QString, QMap<QString, QString>> langs;
    QList<Document> documents;
    FrameTraductionMessages::listLangDocs(documents);
    for (const Document& document : documents) {
        DocumentModuleCustomLangSerializableWrapper wrapper(db());
        if (!wrapper.initialize(db(), document.sqlId()) || !wrapper.settings())
            continue;
        QMap<QString, QString> messages;
        const MessagesLocalizerFile& file = wrapper.settings()->messagesLocalizerFile();
        for (const QString& key : file.keys())
            messages.insert(key, file.translation(key));
        langs.insert(wrapper.settings()->lang() + (langs.contains(wrapper.settings()->lang()) ? QStringLiteral("#2") : QString()),
                     messages);
    }
    return langs;
}

// The open cell editor of a table, or null.
inline QLineEdit* cellEditor(QTableWidget* table)
{
    for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types a text in the message's cell (its row clicked, the text cell reached with the arrows, F2,
// the text, Return); an empty text clears it.
inline void typeMessage(LocalizerToolWidget* tool, const QString& key, const QString& text)
{
    QTableWidget* table = tool->table();
    const int row = tool->rowOfKey(key);
    QVERIFY2(row >= 0, qPrintable(key));
    QTableWidgetItem* keyCell = table->item(row, LocalizerToolWidget::COLUMN_KEY);
    table->scrollToItem(keyCell);
    merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(keyCell).center());
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->currentItem(), table->item(row, LocalizerToolWidget::COLUMN_TEXT));
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = cellEditor(table);
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor closes on the next turn of the event loop.
    TM_TRY_VERIFY(!cellEditor(table));
}

inline QString shownText(LocalizerToolWidget* tool, const QString& key)
{
    const int row = tool->rowOfKey(key);
    return row < 0 ? QStringLiteral("<none>") : tool->table()->item(row, LocalizerToolWidget::COLUMN_TEXT)->text();
}
