#pragma once
#include <QPlainTextEdit>

// A plain-text editor with an optional length limit (-1: none): typing, pasting or setting a
// text beyond it is cut back to the limit, and textCut() says how much was left out. Tab and
// Shift+Tab move the focus, as in every other field: what it holds (addresses, signatures,
// keys) never takes a tab character from the keyboard.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr);
    ~PlainTextEdit() override;

    void setMaxLength(int maxLength);
    int maxLength() const { return mMaxLength; }

signals:
    void textCut(int removed);

private slots:
    void onTextChanged();

private:
    int mMaxLength = -1;
};
