#pragma once
// The shop's languages: their tiles (ViewLanguages) beside the add, remove and edit buttons.
#include <QWidget>

class ViewButtonBox;
class ViewLanguages;

class WidgetGestionLangues : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGestionLangues(QWidget* parent = nullptr);

    ViewLanguages* view() const { return mView; }
    ViewButtonBox* buttonBox() const { return mButtons; }

private:
    ViewLanguages* mView;
    ViewButtonBox* mButtons;
};
