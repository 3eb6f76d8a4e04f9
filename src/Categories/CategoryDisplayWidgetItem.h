#pragma once
#include <QColor>
#include <QVariant>
#include <QWidget>

class Button;
class QLabel;

// One chip of CategoryDisplayWidget: a category's name, a marker that makes it the default
// category and a button that removes it.
class CategoryDisplayWidgetItem : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryDisplayWidgetItem(const QString& text, QWidget* parent = nullptr);
    explicit CategoryDisplayWidgetItem(QWidget* parent = nullptr);

    QString text() const { return mText; }
    void setText(const QString& text);
    QVariant data() const { return mData; }
    void setData(const QVariant& data);
    bool isDefaultCategory() const { return mIsDefault; }
    void setDefaultCategory(bool isDefault);
    // Colours for the next paint (updateColorsItem() overwrites both).
    void setColorBg(const QColor& color) { mColorBg = color; }
    void setColorBorder(const QColor& color) { mColorBorder = color; }

    Button* defaultButton() const { return mButtonDefault; }
    Button* removeButton() const { return mButtonRemove; }

signals:
    void requestPutDefault(QVariant val);
    void requestRemove(QVariant val);
    void requestRemove();

public slots:
    void onPutDefaultCategory();
    // Once only: asks the removal and deletes the chip later.
    void onRemove();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
    void updateColorsItem();

    QString mText;
    QVariant mData;
    bool mRemoved = false;
    QLabel* mLabel = nullptr;
    Button* mButtonDefault = nullptr;
    Button* mButtonRemove = nullptr;
    QColor mColorBg;
    QColor mColorBorder;
    bool mIsDefault = false;
};
