#pragma once
// Driving the management windows: their visible buttons and their language toolbar.
#include "Button.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MiniToolbarDialog.h"
#include "MerchantClicks.h"

#include <QPushButton>
#include <QtTest>

// The visible push button of `parent` showing `text`; null when there is none.
inline QPushButton* visibleButtonNamed(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// Clicks the language button of `lang` in the toolbar of `dialog`.
inline void clickLanguageButton(QWidget* dialog, long long lang)
{
    auto* toolbar = dialog->findChild<MiniToolbarDialog*>();
    QVERIFY(toolbar);
    for (Button* button : toolbar->langButtons()) {
        if (button->property("idlang").toLongLong() == lang) {
            merchantClick(button, Qt::LeftButton);
            QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), lang);
            return;
        }
    }
    QFAIL("no button for the language");
}
