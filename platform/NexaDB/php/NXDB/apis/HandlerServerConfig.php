<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

// The framework's class "ServerConfig" (signed requests only, as every action but the login and
// the first install):
//   "setMail" {"mail": {...} | null}  replaces the "mail" entry of the server's configuration
//       file (the e-mail settings, SMTP password included, read by the shop's e-mail code), or
//       removes it with null; answers {"mail": true | false} (whether an entry is now set).
// The file is rewritten whole, every other entry kept, through a temporary file in its folder
// renamed over it: a reader sees the old file or the new one, never a half. Values are written
// as PHP literals (var_export), so no text given can become code. The entry is never answered
// or logged.
final class HandlerServerConfig extends Handler
{
    const CLASS_CONFIG = 'ServerConfig';
    const MAIL_KEYS = ['transport', 'from', 'from_name', 'host', 'port', 'secure', 'username', 'password',
                       'timeout', 'batch_size', 'max_attempts', 'retry_delay', 'pass_seconds'];
    const MAX_VALUE_LENGTH = 1024;

    private $configFile;

    public function __construct(string $configFile)
    {
        $this->configFile = $configFile;
    }

    public function actions(): array
    {
        return [self::CLASS_CONFIG => [
            'setMail' => function (array $parameters, RequestContext $context) {
                if (!array_key_exists('mail', $parameters)) {
                    throw ApiError::badRequest('no mail entry given');
                }
                $mail = self::checkedMail($parameters['mail']);
                $this->replaceEntry('mail', $mail);
                return ['mail' => $mail !== null];
            },
        ]];
    }

    private static function checkedMail($mail): ?array
    {
        if ($mail === null) {
            return null;
        }
        if (!is_array($mail) || $mail === [] || array_keys($mail) === range(0, count($mail) - 1)) {
            throw ApiError::badRequest('the mail entry is not an object');
        }
        foreach ($mail as $key => $value) {
            if (!in_array($key, self::MAIL_KEYS, true)) {
                throw ApiError::badRequest('the mail entry has an unknown key');
            }
            if (!is_int($value) && !is_bool($value) && !(is_string($value) && strlen($value) <= self::MAX_VALUE_LENGTH)) {
                throw ApiError::badRequest("the mail value $key is neither a short text nor a number");
            }
        }
        return $mail;
    }

    private function replaceEntry(string $name, ?array $value): void
    {
        $file = $this->configFile;
        $values = is_file($file) ? (static function (string $path) {
            return require $path;
        })($file) : null;
        if (!is_array($values)) {
            throw new ApiError(ApiError::SERVER_FILES, 'server configuration missing', 500);
        }
        if ($value === null) {
            unset($values[$name]);
        } else {
            $values[$name] = $value;
        }
        $text = "<?php\ndefined('NXDB_LOADED') || exit;\nreturn " . var_export($values, true) . ";\n";
        $folder = dirname($file);
        $temporary = $folder . '/.nxdb-tmp-' . bin2hex(random_bytes(8));
        $mode = fileperms($file) & 0777;
        $written = @file_put_contents($temporary, '', LOCK_EX) === 0 && @chmod($temporary, $mode)
                   && @file_put_contents($temporary, $text, LOCK_EX) === strlen($text) && @rename($temporary, $file);
        if (!$written) {
            @unlink($temporary);
            throw new ApiError(ApiError::SERVER_FILES, 'the server configuration cannot be written', 500);
        }
        if (function_exists('opcache_invalidate')) {
            @opcache_invalidate($file, true);
        }
    }
}
