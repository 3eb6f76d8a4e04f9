#pragma once
// The content of the languages and currencies frame: the group of the shop's languages
// (WidgetGestionLangues) above the group of its currency (WidgetGestionDevises).
#include <QWidget>

class QGroupBox;
class WidgetGestionDevises;
class WidgetGestionLangues;

class WidgetGlobalParameters : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGlobalParameters(QWidget* parent = nullptr);

    WidgetGestionLangues* languages() const { return mLanguages; }
    WidgetGestionDevises* currencies() const { return mCurrencies; }

private:
    static QGroupBox* createGroupBox(QWidget* parent, const QString& title, QWidget* widget);

    WidgetGestionLangues* mLanguages;
    WidgetGestionDevises* mCurrencies;
};
