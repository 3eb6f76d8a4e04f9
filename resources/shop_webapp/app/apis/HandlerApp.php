<?php
namespace App\apis;

defined('NXDB_LOADED') || exit;

use App\Mail\EmailPool;
use App\Mail\MailSettings;
use App\Mail\TestMail;
use App\Sync\StockModifications;
use NXDB\apis\ApiError;
use NXDB\apis\Handler;
use NXDB\apis\RequestContext;
use NXDB\Config;

// The program's own web-service actions (behind "api_app.php"); the framework's (Auth,
// Updater) are NXDB\apis\Main's.
//   "SyncModificationStock" / "modificationStock" {"limit": n (optional, 1 to MAX_STOCK_PART)}:
//       applies the pending stock modifications to the server's stock, the oldest n of them when
//       given, in one transaction (StockModifications); answers {"traited_obj": count, "left":
//       count still pending};
//   "SyncEmailPooling" / "sendPendingEmails": one pass of the e-mail pool (EmailPool); answers
//       {"traited_emails", "successfully_mail_sent", "pendind_emails"};
//   "EmailTester" / "testMail": sends the merchant's test e-mail with the settings given (TestMail);
//       answers {"sent": true}. The configuration's "testing_mail_delay" (seconds, tests only)
//       delays it.
final class HandlerApp extends Handler
{
    // Stock modifications in one part of a push at most.
    const MAX_STOCK_PART = 50000;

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
                    $limit = $parameters['limit'] ?? null;
                    if ($limit !== null && (!is_int($limit) || $limit < 1 || $limit > self::MAX_STOCK_PART)) {
                        throw ApiError::badRequest('a part of the stock push holds 1 to ' . self::MAX_STOCK_PART . ' modifications');
                    }
                    $stock = new StockModifications($context->database(), $this->config()->tablePrefix(),
                                                    [$this->config()->integer('max_removal_records'),
                                                     $this->config()->integer('max_batch_answers')]);
                    $count = $stock->apply($limit);
                    return ['traited_obj' => $count, 'left' => $stock->leftAfterApply()];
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
            'EmailTester' => [
                'testMail' => function (array $parameters, RequestContext $context) {
                    $delay = $this->config()->value('testing_mail_delay');
                    return (new TestMail(is_int($delay) ? $delay : 0))->send($parameters);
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
