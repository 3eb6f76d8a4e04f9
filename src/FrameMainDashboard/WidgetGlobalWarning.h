#pragma once
// The dashboard's one-line warning banner for server errors: hidden while it has no text.
#include <QWidget>

class QLabel;

class WidgetGlobalWarning : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGlobalWarning(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;
    bool isMessageVisible() const;

private:
    QLabel* mLabel;
};
