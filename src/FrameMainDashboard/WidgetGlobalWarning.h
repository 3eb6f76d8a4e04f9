#pragma once
// The dashboard's warning banner for server and synchronisation errors: hidden while it has no
// text; a long text wraps over as many lines as it needs. It stays until the merchant dismisses
// it or another message (or the next synchronisation) replaces it.
#include <QWidget>

class QLabel;
class QToolButton;

class WidgetGlobalWarning : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGlobalWarning(QWidget* parent = nullptr);

    // Shows `message`; an empty one hides the banner.
    void setMessage(const QString& message);
    QString message() const;
    bool isMessageVisible() const;
    QLabel* label() const { return mLabel; }
    QToolButton* dismissButton() const { return mDismiss; }

private:
    QLabel* mLabel;
    QToolButton* mDismiss;
};
