<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

// What the host holds of the shop's server files, class "ServerFiles" (signed requests only):
//   "state"  answers {"manifest": bool (the host has the desktop's manifest), "packs": the
//            manifest's packs, "files": {path: {"sha256": the manifest's, "actual": the SHA-256 of
//            the file on the host, null when it is missing}}, "php_version"}.
// The desktop writes the files and the manifest ("loader/install_manifest.json") over FTP; it
// compares this answer with its own generation to send only what differs, and tells the
// merchant of a file changed on the host by other hands. Only the manifest's paths are read,
// each a plain relative path inside the web folder (no "..", no hidden folder), never through
// a symbolic link; their contents are never answered.
final class HandlerServerFiles extends Handler
{
    const CLASS_SERVER_FILES = 'ServerFiles';
    const MANIFEST = 'loader/install_manifest.json';
    const MAX_FILES = 5000;

    private $webRoot;

    public function __construct(string $webRoot)
    {
        $this->webRoot = rtrim($webRoot, '/');
    }

    public function actions(): array
    {
        return [self::CLASS_SERVER_FILES => [
            'state' => function (array $parameters, RequestContext $context) {
                return $this->state();
            },
        ]];
    }

    private function state(): array
    {
        $answer = ['manifest' => false, 'packs' => [], 'files' => new \stdClass(), 'php_version' => PHP_VERSION];
        $path = $this->webRoot . '/' . self::MANIFEST;
        $text = is_file($path) && !is_link($path) ? @file_get_contents($path) : false;
        $manifest = is_string($text) ? json_decode($text, true) : null;
        if (!is_array($manifest) || !is_array($manifest['files'] ?? null)) {
            return $answer;
        }
        $answer['manifest'] = true;
        $answer['packs'] = is_array($manifest['packs'] ?? null) ? $manifest['packs'] : [];
        $files = [];
        foreach (array_slice($manifest['files'], 0, self::MAX_FILES) as $file) {
            $name = is_array($file) ? ($file['path'] ?? null) : null;
            if (!self::isPlainPath($name)) {
                continue;
            }
            $files[$name] = ['sha256' => is_string($file['sha256'] ?? null) ? $file['sha256'] : '',
                             'actual' => $this->actualHash($name)];
        }
        $answer['files'] = $files === [] ? new \stdClass() : $files;
        return $answer;
    }

    private static function isPlainPath($path): bool
    {
        if (!is_string($path) || $path === '' || strlen($path) > 512
            || preg_match('#\A[A-Za-z0-9_.~-]+(/[A-Za-z0-9_.~-]+)*\z#', $path) !== 1) {
            return false;
        }
        foreach (explode('/', $path) as $segment) {
            if ($segment === '.' || $segment === '..') {
                return false;
            }
        }
        return true;
    }

    // The SHA-256 of the file, null when it is missing, not a plain file or reached through a link.
    private function actualHash(string $path): ?string
    {
        $full = $this->webRoot;
        foreach (explode('/', $path) as $segment) {
            $full .= '/' . $segment;
            if (is_link($full)) {
                return null;
            }
        }
        if (!is_file($full)) {
            return null;
        }
        $hash = @hash_file('sha256', $full);
        return is_string($hash) ? $hash : null;
    }
}
