#pragma once
// A one-line label that gives way to its neighbours: it asks for its whole text's width but
// shrinks below it, ending the text with "…" and showing the whole text as its tooltip, so a
// long title never pushes the widgets beside it off the window.
#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as painted at the label's current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
