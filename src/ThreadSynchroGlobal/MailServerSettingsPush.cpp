#include "MailServerSettingsPush.h"

#include "ApiServerConfig.h"
#include "AuthenticationWidget.h"
#include "GenericThread.h"
#include "LogUtils.h"
#include "NetUtils.h"

GenericThread* MailServerSettingsPush::start(QWidget* parent, const WebServiceSettings& settings, const QJsonObject& entry)
{
    if (!NetUtils::isEmailAddress(entry.value(QStringLiteral("from")).toString()))
        return nullptr;
    if (!entry.value(QStringLiteral("password")).toString().isEmpty()
        && !AuthenticationWidget::confirmPlainHttp(parent, settings.url()))
        return nullptr;
    auto* thread = new GenericThread;
    thread->enableThreadDeleteOnFinished(true);
    thread->setTask([settings, entry] {
        ApiServerConfig config(settings);
        const bool sent = config.setMailEntry(entry);
        if (!sent)
            LOG_STREAM(2) << "the shop server's e-mail settings were not updated: " << config.errorMessages();
        return QVariant(sent);
    });
    thread->start();
    return thread;
}
