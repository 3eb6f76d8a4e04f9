#pragma once
#include <QListWidget>
#include <QSet>

// The check list of delivery ways of a product: one item per delivery way, its id (64-bit)
// under Qt::UserRole; a way is ticked when its item is exactly Qt::Checked.
class ListProductDeliveryWays : public QListWidget
{
    Q_OBJECT
public:
    explicit ListProductDeliveryWays(QWidget* parent = nullptr);

    // Ticks exactly the items whose id is in `ids`.
    void setCheckedIds(const QSet<long long>& ids);
    QSet<long long> checkedIds() const;

signals:
    void modified();

private slots:
    void onItemChange();
};
