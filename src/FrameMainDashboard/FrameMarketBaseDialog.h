#pragma once
// Base of every editing frame over the main window: a top bar (Back, title, language
// toggles), an optional bar of actions and the content. Its geometry is restored when it runs
// and saved when it is done.

#include "DialogGeometryManager.h"
#include "FrameDialogBaseCommon.h"
#include "MiniToolbarDialog.h"
#include "ToolbarFrame.h"
#include "ToolbarSecondaryFrame.h"

#include <QPointer>
#include <QVBoxLayout>

class FrameMarketBaseDialog : public FrameDialogBaseCommon
{
    Q_OBJECT
public:
    // Subclasses pass an empty title; the opener sets the real one.
    explicit FrameMarketBaseDialog(QWidget* parent = nullptr, const QString& title = QString());

    // On the top bar and as the window title.
    void setWindowTitle(const QString& title);
    void enableMultilang();
    void enableSecondaryToolbar();
    // Group boxes directly under content get the frames' style; every widget under it the
    // frames' text size; content a white background.
    static void applySettingsStyle(QWidget* content);
    static QColor backgroundCentralDefault();

    ToolbarFrame* toolbar() const { return mToolbar; }
    ToolbarSecondaryFrame* toolbarSecondary() const { return mToolbarSecondary; }

public slots:
    int exec() override;
    void done(int result) override;
    void onFrameRaise() override;

protected:
    // Leaving with unsaved changes: asks `question` with Yes (the default, runs accept()), No and
    // Cancel; Cancel, Escape or closing the box keeps the frame open. True only for No, when the
    // caller drops the changes and closes.
    bool askSaveBeforeLeaving(const QString& question);

    QPointer<ToolbarFrame> mToolbar;
    QPointer<ToolbarSecondaryFrame> mToolbarSecondary;
    QPointer<QVBoxLayout> mLayoutContent;
    DialogGeometryManager mGeometryManager;
};
