#pragma once
#include <QAbstractButton>

// An on/off switch: a checkable button drawn as a sliding knob. toggled(bool) is emitted on
// every change (click, setChecked); setCheckedSilently changes it without signals.
class SwitchButton2 : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchButton2(QWidget* parent = nullptr);
    ~SwitchButton2() override;

    // Drawn the other way round: "on" (the on colour, the knob on the right) when unchecked,
    // for a switch whose checked state means "off", such as "product offline".
    void setInverseState(bool inverse);
    bool inverseState() const { return mInverse; }
    void setCheckedSilently(bool checked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mInverse = false;
};
