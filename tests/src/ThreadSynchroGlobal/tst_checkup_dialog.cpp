// The dialog that lists every piece of check-up advice at once.
#include "DanglingRows.h"
#include "TestRegistry.h"

#include "ColorUtils.h"
#include "FinalShopCheckup.h"
#include "MerchantClicks.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// Builds a check-up dialog from two pieces of advice and checks the copy it keeps, the text it
// renders and the way it closes. The single test goes in that order: the stored messages, then the
// text document paragraph by paragraph, then a click in the shown window. cleanup() then runs the
// dangling-row check.
class TestCheckupDialog : public QObject
{
    Q_OBJECT

private slots:

    void cleanup() { verifyNoDanglingRows(); }
    void listsEveryAdviceInOrder()
    {
        // Declared before the messages and the dialog, so it is destroyed after them and the
        // pointer they hold stays valid.
        QWidget tile;
        ShopCheckupMessage email;
        email.setMessage(FinalShopCheckupHelper::messageContactEmail());
        email.setWidgetButton(&tile);
        ShopCheckupMessage payments;
        payments.setMessage(FinalShopCheckupHelper::messagePayments());
        QList<ShopCheckupMessage> messages{email, payments};

        FinalShopCheckupDialog dialog(nullptr, messages);
        messages.clear(); // the dialog keeps its own copy
        QCOMPARE(dialog.messages().size(), 2);
        QCOMPARE(dialog.messages().first().widgetButton(), &tile);
        QVERIFY(dialog.textEdit()->isReadOnly());
        QVERIFY(dialog.windowTitle().isEmpty());
        QVERIFY(dialog.minimumSize() == QSize(500, 300));

        const QTextDocument* document = dialog.textEdit()->document();
        QStringList paragraphs;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            paragraphs << block.text();
            // charFormat() reports the character just before the cursor, so from the end of the
            // block it gives the colours of the advice's last character.
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock);
            QCOMPARE(cursor.charFormat().foreground().color(), ColorUtils::bootstrapColorText(2));
            QCOMPARE(cursor.charFormat().background().color(), ColorUtils::bootstrapColorBackground(2));
        }
        // QTextEdit::append() after an empty document fills its first paragraph.
        QCOMPARE(paragraphs, (QStringList{FinalShopCheckupHelper::messageContactEmail(), FinalShopCheckupHelper::messagePayments()}));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* close = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
        QVERIFY(close);
        merchantClick(close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Rejected is 0, which is also the result of a dialog nobody has closed, so the visibility
        // check above is what proves the click worked.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

TM_REGISTER_TEST(TestCheckupDialog);
#include "tst_checkup_dialog.moc"
