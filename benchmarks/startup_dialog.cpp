// The baseline of bench_startup: a minimal Qt dialog (a label and two buttons) on the same Qt and
// platform plugin as the program. Once its window has been exposed and painted it prints
// "dialog shown" and quits, as the program does with TM_STARTUP_PROBE set.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>

namespace {

class ShownProbe : public QObject
{
public:
    explicit ShownProbe(QDialog* dialog)
        : QObject(dialog)
        , mDialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (mShown || event->type() != QEvent::Expose || watched != mDialog->windowHandle())
            return false;
        mShown = true;
        QTimer::singleShot(0, mDialog, [this] {
            std::printf("dialog shown\n");
            std::fflush(stdout);
            mDialog->reject();
        });
        return false;
    }

private:
    QDialog* mDialog;
    bool mShown = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    app.installEventFilter(new ShownProbe(&dialog));
    dialog.exec();
    return 0;
}
