#include "ConditionWait.h"
#include "TestMain.h"

#include "DateEdit.h"
#include "Form.h"
#include "IntValueFormBinder.h"
#include "LineEdit.h"
#include "SwitchButton2.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

class TestEditWidgets : public QObject
{
    Q_OBJECT
private slots:
    void lineEditSuffixIsNotText();
    void stringEditToDouble_data();
    void stringEditToDouble();
    void switchToggles();
    void switchKnobRightWhenOn_data();
    void switchKnobRightWhenOn();
    void boundSwitchAndBinder();
    void dateEditCanHoldNoDate();
    void dateEditCalendarOpensOnTheDateOrToday_data();
    void dateEditCalendarOpensOnTheDateOrToday();
    void dateEditKeepsATypedDate_data();
    void dateEditKeepsATypedDate();
    void dateEditRefusesADateOutOfRange_data();
    void dateEditRefusesADateOutOfRange();
};

namespace {

// A date control and a line edit in a window, the line edit to move the focus to; `modified`
// counts the control's edits from show() on.
struct DateWindow
{
    QWidget window;
    DateEdit* edit = new DateEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QSignalSpy modified{edit, &DateEdit::modified};
    DateWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
    }
    // The control holding `date`, set silently, and the window on screen; false when it can't
    // be shown.
    bool show(const QDate& date)
    {
        edit->setDate(date, true);
        modified.clear();
        return showOnScreen(&window);
    }
};

// Where the merchant clicks to open the calendar: the control's arrow.
QPoint calendarArrow(DateEdit* edit)
{
    return QPoint(edit->width() - 6, edit->height() / 2);
}

} // namespace

void TestEditWidgets::lineEditSuffixIsNotText()
{
    LineEdit edit;
    edit.setSuffixe("cm");
    edit.show();
    QTest::keyClicks(&edit, "12,5");
    QCOMPARE(edit.text(), QString("12,5"));
    QCOMPARE(edit.suffix(), QString("cm"));
    QCOMPARE(edit.valueDouble(), 12.5);
    // The suffix takes room on the right of the text.
    QVERIFY(edit.textMargins().right() > 0);
    edit.setCurrencySuffixe("EUR");
    QCOMPARE(edit.suffix(), QString::fromUtf8("€"));
    edit.setSuffix(QString());
    QCOMPARE(edit.textMargins().right(), 0);
}

void TestEditWidgets::stringEditToDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("blanks and group") << " 1 234,5 " << true << 1234.5;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("two separators") << "12,5,3" << false << 0.0;
}

void TestEditWidgets::stringEditToDouble()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    bool converted = !ok;
    QCOMPARE(LineEdit::stringEditToDouble(text, &converted), value);
    QCOMPARE(converted, ok);
}

void TestEditWidgets::switchToggles()
{
    SwitchButton2 button;
    button.show();
    QSignalSpy toggled(&button, &SwitchButton2::toggled);
    merchantClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.last().at(0).toBool(), true);
    button.setCheckedSilently(false);
    QVERIFY(!button.isChecked());
    QCOMPARE(toggled.count(), 1);
    button.setInverseState(true); // drawing only
    QVERIFY(!button.isChecked());
}

void TestEditWidgets::switchKnobRightWhenOn_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("inverse");
    QTest::newRow("checked") << true << false;
    QTest::newRow("unchecked") << false << false;
    QTest::newRow("inverse unchecked") << false << true;
    QTest::newRow("inverse checked") << true << true;
}

// The knob (the white pixels) stands on the right half exactly when the switch shows on.
void TestEditWidgets::switchKnobRightWhenOn()
{
    QFETCH(bool, checked);
    QFETCH(bool, inverse);
    SwitchButton2 button;
    button.setInverseState(inverse);
    button.setChecked(checked);
    button.resize(button.sizeHint());
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    qint64 sumX = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                sumX += x;
                ++count;
            }
    QVERIFY(count > 0);
    const bool on = checked != inverse;
    QCOMPARE(sumX / count > image.width() / 2, on);
}

// The switch and a group of radio buttons (through the binder) follow the form's values
// without counting as edits, and a user's click marks the form modified.
void TestEditWidgets::boundSwitchAndBinder()
{
    Form form;
    form << new FormField("offline", FormFieldType::TypeBool);
    form << new FormField("availability", FormFieldType::TypeInt);
    SwitchButton2 offline;
    QWidget page;
    QButtonGroup group;
    QRadioButton refuse(&page);
    QRadioButton accept(&page);
    group.addButton(&refuse, 4);
    group.addButton(&accept, 5);
    IntValueFormBinder binder;
    QVERIFY(form.bind("offline", &offline));
    QVERIFY(form.bind("availability", &binder));
    connect(&group, &QButtonGroup::idClicked, &binder, &IntValueFormBinder::setValue);
    connect(&binder, &IntValueFormBinder::valueChanged, &group, [&group](int id) {
        if (QAbstractButton* button = group.button(id))
            button->setChecked(true);
    });
    page.show();
    offline.show();

    form.setWidgetValue("offline", true);
    form.setWidgetValue("availability", 4);
    QVERIFY(offline.isChecked());
    QVERIFY(refuse.isChecked());
    QVERIFY(!form.isModified());

    merchantClick(&accept, Qt::LeftButton);
    QVERIFY(form.isModified());
    QCOMPARE(form.widgetValue("availability"), QVariant(5LL));
    form.emitModified(false);
    merchantClick(&offline, Qt::LeftButton);
    QVERIFY(form.isModified());
    QCOMPARE(form.widgetValue("offline"), QVariant(false));
}

void TestEditWidgets::dateEditCanHoldNoDate()
{
    DateEdit edit;
    QSignalSpy modified(&edit, &DateEdit::modified);
    QVERIFY(!edit.date().isValid());
    edit.setDate(QDate(2024, 2, 29), true);
    QCOMPARE(edit.date(), QDate(2024, 2, 29));
    edit.setDate(QDate(), true);
    QVERIFY(!edit.hasDate());
    QCOMPARE(modified.count(), 0);
    edit.setDate(QDate(2024, 3, 1), false);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(edit.bindableValue(), QVariant(QDate(2024, 3, 1)));
}

void TestEditWidgets::dateEditCalendarOpensOnTheDateOrToday_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDate>("page");
    QTest::newRow("no date: today") << QDate() << QDate::currentDate();
    QTest::newRow("a date: its month") << QDate(2019, 3, 14) << QDate(2019, 3, 14);
}

void TestEditWidgets::dateEditCalendarOpensOnTheDateOrToday()
{
    QFETCH(QDate, shown);
    QFETCH(QDate, page);
    DateWindow screen;
    QVERIFY(screen.show(shown));
    QVERIFY(merchantClick(screen.edit, Qt::LeftButton, Qt::NoModifier, calendarArrow(screen.edit)));
    QCalendarWidget* calendar = screen.edit->calendarWidget();
    TM_TRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), page.year());
    QCOMPARE(calendar->monthShown(), page.month());
    // Opening changes nothing; the calendar closes on Escape as it opened.
    merchantKey(Qt::Key_Escape);
    TM_TRY_VERIFY(!calendar->isVisible());
    QCOMPARE(screen.edit->date(), shown);
    QCOMPARE(screen.modified.count(), 0);
}

void TestEditWidgets::dateEditKeepsATypedDate_data()
{
    // The typed text: "%1" stands for 15 Dec 2026 in the format the control shows ("15 Dec
    // 2026", "12/15/26"...).
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("kept");
    const QDate typed(2026, 12, 15);
    QTest::newRow("over no date") << QDate() << "%1" << typed;
    QTest::newRow("over a date") << QDate(2024, 2, 29) << "%1" << typed;
    QTest::newRow("erased: no date") << QDate(2024, 2, 29) << "" << QDate();
    QTest::newRow("no date: the previous one back") << QDate(2024, 2, 29) << "31 Foo" << QDate(2024, 2, 29);
}

void TestEditWidgets::dateEditKeepsATypedDate()
{
    QFETCH(QDate, shown);
    QFETCH(QString, typed);
    QFETCH(QDate, kept);
    DateWindow screen;
    QVERIFY(screen.show(shown));
    // Typed over the whole text, then the focus leaves the field.
    QVERIFY(merchantClick(screen.edit->findChild<QLineEdit*>(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
    merchantSelectAll();
    merchantKey(Qt::Key_Backspace);
    merchantType(typed.arg(QDate(2026, 12, 15).toString(screen.edit->displayFormat())));
    QVERIFY(merchantClick(screen.other));
    QCOMPARE(screen.edit->date(), kept);
    QCOMPARE(screen.modified.isEmpty(), kept == shown);
    QCOMPARE(screen.edit->bindableValue(), kept.isValid() ? QVariant(kept) : QVariant());
}

void TestEditWidgets::dateEditRefusesADateOutOfRange_data()
{
    QTest::addColumn<QDate>("typed");
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("the year 1000, then a click elsewhere") << QDate(1000, 1, 1) << false;
    QTest::newRow("the year 1000, then Return") << QDate(1000, 1, 1) << true;
    QTest::newRow("the date that stands for none, then a click elsewhere") << QDate(1752, 9, 14) << false;
}

// In a dialog with a default button: the refusal names the field (a field without a name is a
// date) and the accepted dates, the previous date stays, and Return does not reach the default
// button.
void TestEditWidgets::dateEditRefusesADateOutOfRange()
{
    QFETCH(QDate, typed);
    QFETCH(bool, byReturn);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new DateEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(other), static_cast<QWidget*>(ok)})
        layout->addWidget(widget);
    const QDate before(2024, 2, 29);
    edit->setDate(before, true);
    QSignalSpy modified(edit, &DateEdit::modified);
    QVERIFY(showOnScreen(&dialog));

    QStringList messages;
    int answerTicks = 0;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&messages, &answerTicks] {
        ++answerTicks;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    answer.start();
    QVERIFY(merchantClick(edit->findChild<QLineEdit*>(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
    merchantSelectAll();
    merchantKey(Qt::Key_Backspace);
    const QString text = typed.toString(edit->displayFormat());
    merchantType(text);
    if (byReturn)
        merchantKey(Qt::Key_Return);
    else
        QVERIFY(merchantClick(other));
    TM_TRY_COMPARE(messages.count(), 1);
    const QString expected = QStringLiteral("Date: %1 is outside the accepted dates, from %2 to %3. The previous "
                                            "date is kept.")
                                 .arg(text, QDate(1752, 9, 15).toString(edit->displayFormat()),
                                      QDate(9999, 12, 31).toString(edit->displayFormat()));
    QCOMPARE(messages.first(), expected);
    QCOMPARE(edit->date(), before);
    QCOMPARE(edit->findChild<QLineEdit*>()->text(), before.toString(edit->displayFormat()));
    QVERIFY(modified.isEmpty());
    QVERIFY(dialog.isVisible());
    // Leaving the field again says nothing more: once the answering timer has ticked twice after
    // the field lost the focus, a refusal said at once or through the event loop would have been
    // answered. The dialog, left inactive by the closed box, is active again, so that the clicks
    // move the focus.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(merchantClick(edit->findChild<QLineEdit*>(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
    TM_TRY_VERIFY(edit->hasFocus());
    QVERIFY(merchantClick(other));
    QVERIFY(!edit->hasFocus());
    const int ticksWhenLeft = answerTicks;
    TM_TRY_VERIFY(answerTicks >= ticksWhenLeft + 2);
    QCOMPARE(messages.count(), 1);
}

TM_REGISTER_TEST(TestEditWidgets);

#include "tst_editwidgets.moc"
