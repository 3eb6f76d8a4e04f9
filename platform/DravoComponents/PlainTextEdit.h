#pragma once
#include <QPlainTextEdit>

// A plain-text editor with an optional length limit (-1: none): typing or pasting beyond it
// is cut back to the limit.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr);
    ~PlainTextEdit() override;

    void setMaxLength(int maxLength);
    int maxLength() const { return mMaxLength; }

private slots:
    void onTextChanged();

private:
    int mMaxLength = -1;
};
