<?php
namespace NXDB\maintenance;

defined('NXDB_LOADED') || exit;

// The storefront's answer while the shop is paused, locked by an update, or cannot serve (no
// configuration, no database, not installed): HTTP 503 with a small page and nothing of the
// cause, which goes to the server's log only.
final class MaintenancePage
{
    const MAINTENANCE = 'maintenance';
    const UNAVAILABLE = 'unavailable';

    // [HTTP status, headers, HTML] of the page of $kind.
    public static function answer(string $kind): array
    {
        if ($kind === self::MAINTENANCE) {
            $title = 'Shop under maintenance';
            $text = 'The shop is closed for a short while. Please come back later.';
        } else {
            $title = 'Shop unavailable';
            $text = 'The shop cannot be shown at the moment. Please come back later.';
        }
        $html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"robots\" content=\"noindex\">"
            . '<title>' . $title . "</title></head>\n<body><h1>" . $title . '</h1><p>' . $text . "</p></body></html>\n";
        return [503, ['Content-Type: text/html; charset=utf-8', 'Retry-After: 600', 'Cache-Control: no-store'], $html];
    }

    public static function send(array $answer): void
    {
        http_response_code($answer[0]);
        foreach ($answer[1] as $header) {
            header($header);
        }
        echo $answer[2];
    }
}
