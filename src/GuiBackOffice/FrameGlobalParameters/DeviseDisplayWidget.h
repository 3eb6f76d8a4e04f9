#pragma once
// A panel that shows a currency: its name and symbol, then its ISO code.
#include <QWidget>

class QLabel;

class DeviseDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviseDisplayWidget(QWidget* parent = nullptr);

    void setCodeIso(const QString& code);
    QString codeIso() const { return mCode; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString mCode;
    QLabel* mLabel;
};
