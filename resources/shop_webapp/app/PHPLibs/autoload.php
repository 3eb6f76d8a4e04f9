<?php
defined('NXDB_LOADED') || exit;

// Loader of the third-party PHP libraries shipped with the shop in app/PHPLibs (copied there
// from the system's packages when the program is built, never kept in the sources):
//   PHPMailer (Debian libphp-phpmailer, LGPL 2.1): PHPMailer\PHPMailer\ in PHPMailer/src/.
\NXDB\Autoload::addRoot('PHPMailer\\PHPMailer\\', __DIR__ . '/PHPMailer/src');
