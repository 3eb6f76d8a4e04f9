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

    // Set when the program ends with nobody there to answer (a signal to end, a session's end that
    // allows no question): frames are then left without asking, their unconfirmed changes dropped
    // and named in the log.
    static void setUnattended(bool unattended);
    static bool isUnattended();

    ToolbarFrame* toolbar() const { return mToolbar; }
    ToolbarSecondaryFrame* toolbarSecondary() const { return mToolbarSecondary; }

public slots:
    int exec() override;
    void done(int result) override;
    void onFrameRaise() override;

protected:
    // Leaving with unsaved changes: asks `question` with Yes (the default, runs accept()), No and
    // Cancel; Cancel, Escape or closing the box keeps the frame open. True only for No, when the
    // caller drops the changes and closes. Unattended, nothing is asked and the changes are dropped.
    bool askSaveBeforeLeaving(const QString& question);
    // Changes that could not be saved: asks `question` with Yes and No (the default); true for Yes,
    // when the caller leaves without them. Unattended, nothing is asked and they are dropped.
    bool askLeaveUnsaved(const QString& question);
    // What the frame edits, as the log names it when its changes are dropped: its title.
    virtual QString editedWorkName() const;

    QPointer<ToolbarFrame> mToolbar;
    QPointer<ToolbarSecondaryFrame> mToolbarSecondary;
    QPointer<QVBoxLayout> mLayoutContent;
    DialogGeometryManager mGeometryManager;

private:
    // Unattended: logs that the frame is left with its changes unsaved; true then.
    bool dropUnattended();
};
