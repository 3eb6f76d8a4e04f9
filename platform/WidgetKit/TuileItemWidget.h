#pragma once
// One tile of a TuileBoardWidget: a coloured square button with an icon, a label and, when its
// definition gives one, a custom face widget. clicked() calls the definition's slot.

#include "GridButtonDef.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

class QLabel;

class TuileItemWidget : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TuileItemWidget(const GridButtonDef& definition, QWidget* parent = nullptr);

    const GridButtonDef& definition() const { return mDefinition; }
    QString identifier() const { return mDefinition.identifier(); }
    QString label() const { return mLabel; }
    void setLabel(const QString& label);
    QString iconPath() const { return mIconPath; }
    void updateIcon(const QString& iconPath);
    void setFontFamily(const QString& family);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GridButtonDef mDefinition;
    QString mLabel;
    QString mIconPath;
    QPixmap mIcon;
    QLabel* mLabelWidget;
    bool mHovered = false;
};
