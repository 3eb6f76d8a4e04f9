#pragma once
// The coloured top bar of a frame: Back, the title, and one toggle per project language that
// sets the edition language of GlobalNexaDBEventDispatcher.

#include "Button.h"
#include "ButtonStyle.h"
#include "ElidedLabel.h"

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

class ToolbarFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarFrame(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void enableBackButton(bool enabled);
    // Shows the language buttons (hidden until a user of the bar asks for them).
    void enableMultilang();
    bool isMultilang() const { return mMultilang; }
    // Language buttons follow mMultilang.
    virtual void refreshEnableMultilang();

    void onFrameRaise();
    void refreshLangs();
    // Deletes every language button.
    void clearLangs();

    QList<Button*> langButtons() const { return mListButtonsLang; }
    Button* backButton() const { return mButtonBack; }
    ElidedLabel* titleLabel() const { return mLabelTitle; }

signals:
    void backRequested();

public slots:
    void onCurrentLangChange();
    // Rebuilds the language buttons from the project's languages.
    void onProjectLangUpdate();
    void onButtonLangToggled(QAbstractButton* but, bool checked);

protected:
    QPointer<QHBoxLayout> mLayoutLangs;
    QPointer<ElidedLabel> mLabelTitle;
    QList<Button*> mListButtonsLang;
    Button* mButtonBack = nullptr;
    QButtonGroup mGroupLang;
    QString mStyleSheetButton = QStringLiteral("height:100%;");
    ButtonStyle mButtonStyle;
    QColor mColorBackground = QColor(QStringLiteral("#62a5a9"));
    QColor mColorText = Qt::white;
    bool mMultilang = false;
};
