#pragma once
// The dashboard's warning banner for server and synchronisation errors: hidden while it has no
// text; a long text wraps over as many lines as it needs. It stays until the merchant dismisses
// it or another message (or the next synchronisation) replaces it. A button beside the text
// offers what to do about it (setAction), until the action is taken away.
#include <QWidget>

class QLabel;
class QPushButton;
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
    // The text of the action's button, shown with the messages from then on; an empty one
    // takes the button away.
    void setAction(const QString& text);
    QLabel* label() const { return mLabel; }
    QPushButton* actionButton() const { return mAction; }
    QToolButton* dismissButton() const { return mDismiss; }

signals:
    void actionClicked();

private:
    QLabel* mLabel;
    QPushButton* mAction;
    QToolButton* mDismiss;
};
