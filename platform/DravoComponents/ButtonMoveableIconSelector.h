#pragma once
// A button that shows the first chosen image and, when clicked, lets the user tick images among
// those offered; the selection keeps the order in which images were chosen. An optional marker
// text names the first chosen image (e.g. the main image).
//
//   selector->addItem("12", "/path/photo.png");
//   selector->setSelection({"12"});
//   connect(selector, &ButtonMoveableIconSelector::selectionChanged, ...);

#include <QList>
#include <QPair>
#include <QPushButton>
#include <QStringList>

class QListWidget;

class ButtonMoveableIconSelector : public QPushButton
{
    Q_OBJECT
public:
    explicit ButtonMoveableIconSelector(QWidget* parent = nullptr);

    // Offers an image under a key (a key offered twice keeps its first image).
    void addItem(const QString& key, const QString& imagePath);
    void clearItems();
    QStringList keys() const;
    QString imagePath(const QString& key) const;

    // The chosen keys, in the order given; unknown keys and repeats are left out. Emits
    // selectionChanged() when it changes.
    void setSelection(const QStringList& keys);
    QStringList selection() const { return mSelection; }

    void enabledDisplayMarker(const QString& text);
    QString markerText() const { return mMarker; }

    // Runs the choice dialog; true when the user confirmed it (the selection may be unchanged).
    bool chooseImages();
    // The selection the dialog's list shows ticked, kept in choice order (used by the dialog).
    static QStringList mergeTicked(const QStringList& previous, const QStringList& tickedInViewOrder);

signals:
    void selectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLook();

    QList<QPair<QString, QString>> mItems;
    QStringList mSelection;
    QString mMarker;
};
