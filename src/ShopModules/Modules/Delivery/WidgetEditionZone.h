#pragma once
#include <QGroupBox>
#include <QSize>

// The edit and delete buttons shown beside the selected zone of a delivery grid.
class WidgetEditionZone : public QGroupBox
{
    Q_OBJECT
public:
    explicit WidgetEditionZone(QWidget* parent);

    static int minimumEditionWidgetWidth() { return 280; }
    static QSize sizeButtons() { return QSize(32, 32); }
    static QSize iconSizeButtons() { return QSize(28, 28); }

signals:
    void requestEdition();
    void requestSuppression();
};
