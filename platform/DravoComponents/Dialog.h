#pragma once
// A modal dialog whose geometry is kept between runs: exec() restores it before the run and
// saves it after (DialogGeometryManager, under the dialog's class name).

#include "DialogBase.h"
#include "DialogGeometryManager.h"

class QVBoxLayout;

class Dialog : public DialogBase
{
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int exec() override;
    // Also keeps the geometry when the dialog is shown without exec() (show(), open()); key
    // tells apart dialogs of one class that are used in different places.
    void enableAutoSaveGeometry(const QString& key = QString());

    DialogGeometryManager& geometryManager() { return mGeometryManager; }

    // Gives the dialog an outer vertical layout without margins or spacing (for a toolbar flush
    // with the top) holding `content`, a vertical layout with the usual margins; returns the
    // outer one.
    QVBoxLayout* setVerticaleNullMarginLayout(QVBoxLayout*& content);
    // Appends to `outer` a vertical layout with the usual side and bottom margins and returns it.
    static QVBoxLayout* addMarginLayout(QVBoxLayout* outer);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DialogGeometryManager mGeometryManager;
    bool mAutoSaveGeometry = false;
    bool mInExec = false;
};
