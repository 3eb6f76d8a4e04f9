<?php
namespace App\apis;

defined('NXDB_LOADED') || exit;

use App\Mail\EmailPool;
use App\Mail\MailSettings;
use App\Sync\StockModifications;
use NXDB\apis\Handler;
use NXDB\apis\RequestContext;
use NXDB\Config;

// The program's own web-service actions (behind "api_app.php"); the framework's (Auth,
// Updater) are NXDB\apis\Main's.
//   "SyncModificationStock" / "modificationStock": applies the pending stock modifications to
//       the server's stock (StockModifications); answers {"traited_obj": count};
//   "SyncEmailPooling" / "sendPendingEmails": one pass of the e-mail pool (EmailPool); answers
//       {"traited_emails", "successfully_mail_sent", "pendind_emails"}.
final class HandlerApp extends Handler
{
    private $loadConfig;
    private $clock;
    private $config;

    // $loadConfig: returns the server's Config (the configuration file by default); $clock: the
    // time in seconds.
    public function __construct(?callable $loadConfig = null, ?callable $clock = null)
    {
        $this->loadConfig = $loadConfig ?? function () {
            return Config::load(NXDB_CONFIG_FILE);
        };
        $this->clock = $clock ?? 'time';
    }

    public function actions(): array
    {
        return [
            'SyncModificationStock' => [
                'modificationStock' => function (array $parameters, RequestContext $context) {
                    $stock = new StockModifications($context->database(), $this->config()->tablePrefix());
                    return ['traited_obj' => $stock->apply()];
                },
            ],
            'SyncEmailPooling' => [
                'sendPendingEmails' => function (array $parameters, RequestContext $context) {
                    $pool = new EmailPool($context->database(), $this->clock);
                    return $pool->sendPass(function () {
                        return MailSettings::fromConfig($this->config()->value('mail'));
                    });
                },
            ],
        ];
    }

    private function config(): Config
    {
        if ($this->config === null) {
            $this->config = call_user_func($this->loadConfig);
        }
        return $this->config;
    }
}
