#pragma once
// A row of flat buttons, separators and stretches, left to right.

#include <QWidget>

class Button;
class QHBoxLayout;

class FlatToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit FlatToolbar(QWidget* parent = nullptr);

    // A flat button with the text and, when iconPath is not empty, that icon.
    Button* addButton(const QString& text, const QString& iconPath);
    // The same, checkable (drawn as pressed while checked).
    Button* addCheckableButton(const QString& text, const QString& iconPath);
    void addWidget(QWidget* widget);
    // A thin vertical line.
    QWidget* addSeparator();
    void addStretch(int stretch = 1);
    void addSpacing(int size);

private:
    QHBoxLayout* mLayout;
};
