#pragma once
// One tile of a DashBoardGrid: its cell and span, its look, and the slot its click calls.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>

class GridButtonDef
{
public:
    GridButtonDef(int column = 0, int row = 0, int columnSpan = 1, int rowSpan = 1);

    int column() const;
    int row() const;
    int columnSpan() const;
    int rowSpan() const;

    void setBackgroundColor(const QColor& color) { mBackgroundColor = color; }
    QColor backgroundColor() const { return mBackgroundColor; }
    // Colour of the label and of the tile's border; white by default.
    void setSecondColor(const QColor& color) { mSecondColor = color; }
    QColor secondColor() const { return mSecondColor; }
    // Resource path of the icon drawn in the tile's middle; none when empty.
    void setIconPath(const QString& path) { mIconPath = path; }
    QString iconPath() const { return mIconPath; }
    // Rich text is allowed ("&darr;").
    void setLabel(const QString& label) { mLabel = label; }
    QString label() const { return mLabel; }
    // The name TuileBoardWidget::getTuile finds the tile by.
    void setIdentifier(const QString& identifier) { mIdentifier = identifier; }
    QString identifier() const { return mIdentifier; }
    // A widget of the caller that becomes the tile's face, over its icon and under its label.
    void setWidgetCustom(QWidget* widget) { mWidgetCustom = widget; }
    QWidget* widgetCustom() const { return mWidgetCustom; }
    // Whether the tile lightens under the mouse (true by default).
    void setHoverHighlight(bool enabled) { mHoverHighlight = enabled; }
    bool hoverHighlight() const { return mHoverHighlight; }

    // The slot the tile's click calls; inside it, QObject::sender() is the tile.
    void connect(QObject* receiver, const char* slot);
    template <typename Receiver>
    void connect(Receiver* receiver, void (Receiver::*slot)())
    {
        QPointer<Receiver> guard(receiver);
        mConnector = [guard, slot](QAbstractButton* tile) {
            if (guard)
                QObject::connect(tile, &QAbstractButton::clicked, guard.data(), slot);
        };
    }
    // Makes the connection for the tile built from this definition.
    void connectTile(QAbstractButton* tile) const;

private:
    int mColumn;
    int mRow;
    int mColumnSpan;
    int mRowSpan;
    QColor mBackgroundColor = Qt::darkGray;
    QColor mSecondColor = Qt::white;
    QString mIconPath;
    QString mLabel;
    QString mIdentifier;
    QPointer<QWidget> mWidgetCustom;
    bool mHoverHighlight = true;
    std::function<void(QAbstractButton*)> mConnector;
};
