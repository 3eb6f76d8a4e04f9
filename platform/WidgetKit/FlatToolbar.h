#pragma once
// A row of flat buttons, separators and stretches, left to right. The bar asks for the row's whole
// width where the screen has room for it; on a narrower screen the row scrolls sideways (a scroll
// bar below it) rather than widening the window past the screen.

#include <QWidget>

class Button;
class QHBoxLayout;
class QScrollArea;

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
    // The row's fixed height; the bar is that high, plus its scroll bar while the row overflows.
    void setBarHeight(int height);

    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHeight();

    QScrollArea* mScroll;
    QWidget* mRow;
    QHBoxLayout* mLayout;
    int mBarHeight = -1;
};
