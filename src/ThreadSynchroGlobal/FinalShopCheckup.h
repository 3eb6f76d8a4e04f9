#pragma once
// The check-up before a synchronisation (or the first installation of the shop): the shop
// needs a contact e-mail, its fiscal country and at least one payment method, and every secret
// its server gets (a payment module's keys, the SMTP password) must open on this computer: one
// sealed by another user or on another computer would reach the server blank. The first thing
// missing is shown as one help bubble on the dashboard tile that leads to the fix. A secret
// that doesn't open stops nothing: the synchronisation leaves what it seals on the server as it
// is and sends the rest (the install and the repair refuse on their own).
#include "Dialog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class LocalSqlDatabase;
class QTextEdit;
class QWidget;

// One piece of advice: its text and the dashboard button that leads to the fix.
class ShopCheckupMessage
{
public:
    QString message() const { return mMessage; }
    void setMessage(QString const& message) { mMessage = message; }
    QWidget* widgetButton() const { return mWidgetButton; }
    void setWidgetButton(QWidget* widget) { mWidgetButton = widget; }
    // False for advice the synchronisation goes on without.
    bool blocking() const { return mBlocking; }
    void setBlocking(bool blocking) { mBlocking = blocking; }

private:
    QString mMessage;
    QWidget* mWidgetButton = nullptr;
    bool mBlocking = true;
};

// The translation context of the check-up's messages.
class FinalShopCheckupHelper : public QObject
{
    Q_OBJECT
public:
    explicit FinalShopCheckupHelper(QObject* parent = nullptr) : QObject(parent) {}

    static QString messageContactEmail();
    static QString messagePayments();
    static QString messageSmtpPassword();

    // The advice for each module of `database` whose secrets don't open here (named).
    static QStringList unsealedModuleSecrets(const LocalSqlDatabase* database);

    // The advice for `database`, in order (contact e-mail, fiscal country, payment methods,
    // modules whose secrets don't open here, the SMTP password), pointing at the tiles of the
    // dashboard (its invokable buttonGeneral() and buttonPayments()): `widget`, or the dashboard
    // inside it (the main window); at `widget` itself when it has no such tile.
    static QList<ShopCheckupMessage> checkup(const LocalSqlDatabase* database, QWidget* widget);
    // True when nothing blocks; otherwise false. The first advice, if any, is shown as a help
    // bubble (closed by a click) over the dashboard's window.
    static bool checkValidity(const LocalSqlDatabase* database, QWidget* widget);
};


// Lists a whole set of check-up advice at once, each as a coloured paragraph.
class FinalShopCheckupDialog : public Dialog
{
    Q_OBJECT
public:
    FinalShopCheckupDialog(QWidget* parent, QList<ShopCheckupMessage> const& messages);

    QList<ShopCheckupMessage> messages() const { return mMessages; }
    QTextEdit* textEdit() const { return mText; }

private:
    QList<ShopCheckupMessage> mMessages;
    QTextEdit* mText;
};
