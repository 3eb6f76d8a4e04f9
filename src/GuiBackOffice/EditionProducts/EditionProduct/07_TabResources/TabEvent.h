#pragma once
#include <QWidget>

namespace Ui {
class TabEvent;
}

// An empty page of its own Designer form; no editor creates it.
class TabEvent : public QWidget
{
    Q_OBJECT
public:
    explicit TabEvent(QWidget* parent);
    ~TabEvent() override;

private:
    Ui::TabEvent* ui;
};
