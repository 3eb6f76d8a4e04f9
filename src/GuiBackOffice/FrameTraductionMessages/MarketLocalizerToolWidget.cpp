/*
 * Builds the e-mail filters offered by the message tool and decides which messages are edited on
 * several lines. Both answers rest on the text a message key starts with, such as "mail body:", so
 * the key texts in the filter list and those in the line test have to be changed together. Neither
 * method changes the widget's state, and whatever is not about e-mails is left to
 * LocalizerToolWidget.
 */
#include "MarketLocalizerToolWidget.h"

MarketLocalizerToolWidget::MarketLocalizerToolWidget(QWidget* parent, DataLocalizer::ModeLocalizer mode,
                                                     const LocalizerToolInput& input)
    : LocalizerToolWidget(parent, mode, input)
{
}

QList<FilteringMessageItemInfos> MarketLocalizerToolWidget::searchMessageFiltering() const
{
    const QString separator = QStringLiteral("---------------------");
    // Each placeholder stands in front of its explanation, outside tr(), so that it reads the same
    // in every language. An empty string becomes a blank line between two groups once the lines
    // are joined.
    const QStringList lines = {
        QStringLiteral("{{shop_name}} : ") + tr("{{shop_name}} mail variables info"),
        QString(),
        tr("Order variable infos"),
        separator,
        QStringLiteral("{{fullname}} : ") + tr("{{fullname}} mail variables info"),
        QStringLiteral("{{cart_content}} : ") + tr("{{cart_content}} mail variables info"),
        QStringLiteral("{{num_order}} : ") + tr("{{num_order}} mail variables info"),
        QStringLiteral("{{amount}} : ") + tr("{{amount}} mail variables info"),
        QStringLiteral("{{order_statut_name}} : ") + tr("{{order_statut_name}} mail variables info"),
        QStringLiteral("{{extra_infos_vendor}} : ") + tr("{{extra_infos_vendor}} mail variables info"),
        QString(),
        tr("Cheque variable infos"),
        separator,
        QStringLiteral("{{check_account_owner}} : ") + tr("{{check_account_owner}} mail variables info"),
        QStringLiteral("{{check_postal_address}} : ") + tr("{{check_postal_address}} mail variables info"),
        QString(),
        tr("Wire variable infos"),
        separator,
        QStringLiteral("{{wire_account_identifier}} : ") + tr("{{wire_account_identifier}} mail variables info"),
        QStringLiteral("{{wire_bank_address}} : ") + tr("{{wire_bank_address}} mail variables info"),
        QStringLiteral("{{wire_account_owner}} : ") + tr("{{wire_account_owner}} mail variables info"),
        QString(),
        separator,
        QStringLiteral("{{link_reset_password}} : ") + tr("{{link_reset_password}} mail variables info"),
        QString()};
    const QString infoTitle = tr("Info mail variables");
    const QString infoText = lines.join(QLatin1Char('\n'));

    QList<FilteringMessageItemInfos> filters;
    const QList<QPair<QString, QString>> mails = {{tr("Customer mails subject"), QStringLiteral("mail subject:")},
                                                  {tr("Customer mails body"), QStringLiteral("mail body:")},
                                                  {tr("Vendor mails subject"), QStringLiteral("mail vendor subject:")},
                                                  {tr("Vendor mails body"), QStringLiteral("mail vendor body:")}};
    // The four filters share one help text and title, and differ only in their label and in the
    // key text they look for.
    for (const auto& mail : mails)
        filters.append({mail.first, {mail.second}, infoTitle, infoText});
    return filters;
}

bool MarketLocalizerToolWidget::isMultiLineMessage(const QString& key) const
{
    // The start of the key is enough: "mail body:x" gives true even while its text is empty. "mail
    // subject:x" matches neither start, so the base class decides for it. The comparison is
    // case-sensitive.
    return key.startsWith(QLatin1String("mail body:")) || key.startsWith(QLatin1String("mail vendor body:"))
        || LocalizerToolWidget::isMultiLineMessage(key);
}
