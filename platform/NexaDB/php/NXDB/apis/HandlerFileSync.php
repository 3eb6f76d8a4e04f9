<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

use NXDB\Config;

// The synchronised files of the shop (images and attached files), class "FileSync" (signed
// requests only). Files live in the shop's web folder, inside the synchronised folders only
// ("resources" by default), and are named by their path relative to the web folder.
//
//   "state"    {"paths": [...]} (at most MAX_STATE_PATHS): answers {"files": [{"path", "size",
//              "md5"}]}, size -1 and md5 "" for a path the server does not hold, and also
//              "refused": true for a path that is not a synchronised one (the others are still
//              answered);
//   "upload"   {"path", "md5", "size", "offset", "data" (base64)}: one chunk of a file, sent in
//              order from offset 0. Chunks go into a temporary file in the target's folder
//              (".nxdb-part-...", a name the shop's .htaccess denies to the web, so a partial
//              file is never served); once "size" bytes are there the temporary file is checked
//              against "md5" and renamed over the target, so the target is always a whole
//              file, the old one or the new one. A chunk at offset 0 starts over. Answers
//              {"received", "done"}. The temporary files of uploads abandoned for PART_MAX_AGE
//              are removed from every synchronised folder (sweepAbandonedParts);
//   "download" {"path", "offset", "length"}: answers {"size", "md5" (at offset 0 only, empty
//              otherwise), "data" (base64)}.
//
// Paths: relative, "/"-separated; folders named by letters, digits, "-" and "_", the first one
// of the synchronised folders; the file named the same way with one dot before a suffix of
// SUFFIXES (images and documents: never a name a web server runs, nor a hidden or temporary
// file). No folder on the way and no target may be a symbolic link, so a file is never read
// or written outside the web folder. Sizes are capped by max_sync_file_bytes.
//
// Every synchronised folder holds FOLDER_HTACCESS as its ".htaccess" (written by every action,
// when missing or different): nothing in it is run by the web server, whatever handler its
// configuration maps to a name, and what is not an image is served as a download.
final class HandlerFileSync extends Handler
{
    const CLASS_FILE_SYNC = 'FileSync';
    const MAX_STATE_PATHS = 500;
    const MAX_PATH_LENGTH = 512;
    const PART_PREFIX = '.nxdb-part-';
    // Temporary files of uploads abandoned longer ago than this are removed (an upload is sent
    // in one go, and a new one starts over from offset 0), in every synchronised folder, by the
    // first action after PART_SWEEP_EVERY seconds (the time of the last sweep is that of
    // PART_SWEEP_MARK in the first synchronised folder).
    const PART_MAX_AGE = 3600;
    const PART_SWEEP_EVERY = 600;
    const PART_SWEEP_MARK = '.nxdb-parts-swept';
    // Suffixes of the files synchronised: images, then the documents a shop offers for download
    // (the desktop stores its files under the same list: NetSqlRecordFile::storedSuffixes).
    const IMAGE_SUFFIXES = ['jpg', 'jpeg', 'png', 'gif', 'webp', 'bmp'];
    const DOCUMENT_SUFFIXES = ['pdf', 'txt', 'csv', 'rtf', 'odt', 'ods', 'odp', 'doc', 'docx', 'xls', 'xlsx',
                               'ppt', 'pptx', 'epub', 'zip', 'mp3', 'mp4', 'bin'];
    const HTACCESS = '.htaccess';
    const FOLDER_HTACCESS = "# Generated file: files uploaded to the shop, served as they are and never run.\n"
        . "Options -Indexes -ExecCGI -Includes\n"
        . "<FilesMatch \".\">\n"
        . "  SetHandler none\n"
        . "</FilesMatch>\n"
        . "<IfModule mod_php.c>\n"
        . "  php_flag engine off\n"
        . "</IfModule>\n"
        . "<IfModule mod_php7.c>\n"
        . "  php_flag engine off\n"
        . "</IfModule>\n"
        . "<FilesMatch \"^(?!.*\\.(?i:jpe?g|png|gif|webp|bmp)$)\">\n"
        . "  ForceType application/octet-stream\n"
        . "  <IfModule mod_headers.c>\n"
        . "    Header set Content-Disposition attachment\n"
        . "  </IfModule>\n"
        . "</FilesMatch>\n"
        . "<IfModule mod_headers.c>\n"
        . "  Header set X-Content-Type-Options nosniff\n"
        . "</IfModule>\n";

    private $webRoot;
    private $folders;
    private $maxFileBytes;

    // $webRoot: the shop's web folder; $folders: names of its synchronised folders.
    public function __construct(string $webRoot, Config $config, array $folders = ['resources'])
    {
        $this->webRoot = rtrim($webRoot, '/');
        $this->folders = $folders;
        $this->maxFileBytes = $config->integer('max_sync_file_bytes');
    }

    public function actions(): array
    {
        return [self::CLASS_FILE_SYNC => [
            'state' => function (array $parameters) {
                $this->protectFolders(false);
                $this->sweepAbandonedParts();
                return $this->state($parameters['paths'] ?? null);
            },
            'upload' => function (array $parameters) {
                return $this->upload($parameters);
            },
            'download' => function (array $parameters) {
                $this->protectFolders(false);
                return $this->download($parameters);
            },
        ]];
    }

    // Gives each synchronised folder its FOLDER_HTACCESS (when missing or different); $create:
    // makes the folders that are missing first. Left as they are when the web server's user
    // can't write there (the failure is logged): an upload then fails on the folder too.
    public function protectFolders(bool $create): void
    {
        foreach ($this->folders as $name) {
            $folder = $this->webRoot . '/' . $name;
            if (is_link($folder) || (!is_dir($folder) && (!$create || !@mkdir($folder, 0755, true)))) {
                continue;
            }
            $file = $folder . '/' . self::HTACCESS;
            if (!is_link($file) && @file_get_contents($file) === self::FOLDER_HTACCESS) {
                continue;
            }
            $part = $folder . '/' . self::PART_PREFIX . bin2hex(random_bytes(8));
            if (@file_put_contents($part, self::FOLDER_HTACCESS) !== strlen(self::FOLDER_HTACCESS) || !@rename($part, $file)) {
                @unlink($part);
                error_log("nxdb: cannot write $file");
            }
        }
    }

    private function state($paths): array
    {
        if (!is_array($paths) || count($paths) > self::MAX_STATE_PATHS) {
            throw ApiError::badRequest('paths must be a list of at most ' . self::MAX_STATE_PATHS . ' paths');
        }
        $files = [];
        foreach ($paths as $path) {
            try {
                $file = $this->checkedPath($path);
            } catch (ApiError $e) {
                $files[] = ['path' => is_string($path) ? $path : '', 'size' => -1, 'md5' => '', 'refused' => true];
                continue;
            }
            $held = is_file($file) && !is_link($file);
            $files[] = ['path' => $path, 'size' => $held ? filesize($file) : -1,
                        'md5' => $held ? (string) md5_file($file) : ''];
        }
        return ['files' => $files];
    }

    private function upload(array $parameters): array
    {
        $file = $this->checkedPath($parameters['path'] ?? null);
        $md5 = $parameters['md5'] ?? null;
        $size = $parameters['size'] ?? null;
        $offset = $parameters['offset'] ?? null;
        $data = is_string($parameters['data'] ?? null) ? base64_decode($parameters['data'], true) : false;
        if (!is_string($md5) || preg_match('/\A[0-9a-f]{32}\z/', $md5) !== 1 || !is_int($size) || $size < 0
            || !is_int($offset) || $offset < 0 || $data === false || $offset + strlen($data) > $size) {
            throw ApiError::badRequest('upload needs a path, an md5, a size, an offset and base64 data within the size');
        }
        if ($size > $this->maxFileBytes) {
            throw ApiError::badRequest('the file is larger than ' . $this->maxFileBytes . ' bytes', 413);
        }
        $this->protectFolders(true);
        $this->sweepAbandonedParts();
        $folder = dirname($file);
        $this->makeFolder($folder);
        $part = $folder . '/' . self::PART_PREFIX . substr(hash('sha256', basename($file) . "\n" . $md5 . "\n" . $size), 0, 32);
        if (is_link($part)) {
            throw ApiError::badRequest('the temporary file is a link');
        }
        if ($offset === 0) {
            $this->removeOldParts($folder);
        }
        $handle = fopen($part, $offset === 0 ? 'cb' : 'r+b');
        if ($handle === false) {
            throw ApiError::badRequest('the upload was not started from offset 0', 409);
        }
        try {
            flock($handle, LOCK_EX);
            if ($offset === 0) {
                ftruncate($handle, 0);
            }
            clearstatcache(true, $part);
            if (filesize($part) !== $offset) {
                throw ApiError::badRequest('the chunk is out of order', 409);
            }
            fseek($handle, $offset);
            if (fwrite($handle, $data) !== strlen($data) || !fflush($handle)) {
                throw new \RuntimeException('cannot write ' . $part);
            }
            $received = $offset + strlen($data);
            if ($received < $size) {
                return ['received' => $received, 'done' => false];
            }
            if (md5_file($part) !== $md5) {
                unlink($part);
                throw ApiError::badRequest('the file received differs from its md5', 422);
            }
            if (is_link($file) || is_dir($file) || !rename($part, $file)) {
                unlink($part);
                throw ApiError::badRequest('the file cannot take its place', 409);
            }
            return ['received' => $received, 'done' => true];
        } finally {
            fclose($handle);
        }
    }

    private function download(array $parameters): array
    {
        $file = $this->checkedPath($parameters['path'] ?? null);
        $offset = $parameters['offset'] ?? null;
        $length = $parameters['length'] ?? null;
        if (!is_int($offset) || $offset < 0 || !is_int($length) || $length <= 0 || $length > $this->maxFileBytes) {
            throw ApiError::badRequest('download needs a path, an offset and a length');
        }
        if (!is_file($file) || is_link($file)) {
            throw ApiError::badRequest('no such file', 404);
        }
        $size = filesize($file);
        if ($size > $this->maxFileBytes) {
            throw ApiError::badRequest('the file is larger than ' . $this->maxFileBytes . ' bytes', 413);
        }
        $data = (string) file_get_contents($file, false, null, min($offset, $size), $length);
        return ['size' => $size, 'md5' => $offset === 0 ? (string) md5_file($file) : '', 'data' => base64_encode($data)];
    }

    // The absolute name of a synchronised path; refused when the path is not one.
    private function checkedPath($path): string
    {
        if (!is_string($path) || strlen($path) > self::MAX_PATH_LENGTH) {
            throw ApiError::badRequest('the path is not a synchronised path');
        }
        $segments = explode('/', $path);
        $last = count($segments) - 1;
        $suffixes = implode('|', array_merge(self::IMAGE_SUFFIXES, self::DOCUMENT_SUFFIXES));
        if ($last < 1 || !in_array($segments[0], $this->folders, true)) {
            throw ApiError::badRequest('the path is not a synchronised path');
        }
        $current = $this->webRoot;
        foreach ($segments as $index => $segment) {
            $pattern = $index === $last ? '/\A[A-Za-z0-9_-]{1,200}\.(' . $suffixes . ')\z/' : '/\A[A-Za-z0-9_-]{1,255}\z/';
            if (preg_match($pattern, $segment) !== 1) {
                throw ApiError::badRequest('the path is not a synchronised path');
            }
            $current .= '/' . $segment;
            if (is_link($current)) {
                throw ApiError::badRequest('the path goes through a link');
            }
        }
        return $current;
    }

    private function makeFolder(string $folder): void
    {
        if (!is_dir($folder) && !mkdir($folder, 0755, true) && !is_dir($folder)) {
            throw new \RuntimeException('cannot create ' . $folder);
        }
    }

    // Removes the temporary files of abandoned uploads from every synchronised folder and its
    // subfolders (links not followed), once every PART_SWEEP_EVERY seconds at most.
    public function sweepAbandonedParts(): void
    {
        $first = $this->webRoot . '/' . ($this->folders[0] ?? '');
        if (!is_dir($first) || is_link($first)) {
            return;
        }
        $mark = $first . '/' . self::PART_SWEEP_MARK;
        $swept = @filemtime($mark);
        if (is_link($mark) || ($swept !== false && $swept > time() - self::PART_SWEEP_EVERY) || !@touch($mark)) {
            return;
        }
        foreach ($this->folders as $name) {
            $pending = [$this->webRoot . '/' . $name];
            while ($pending) {
                $folder = array_pop($pending);
                if (is_link($folder) || !is_dir($folder)) {
                    continue;
                }
                $this->removeOldParts($folder);
                foreach (glob($folder . '/*', GLOB_ONLYDIR | GLOB_NOSORT) ?: [] as $child) {
                    $pending[] = $child;
                }
            }
        }
    }

    private function removeOldParts(string $folder): void
    {
        foreach (glob($folder . '/' . self::PART_PREFIX . '*') ?: [] as $part) {
            $time = @filemtime($part);
            if (!is_link($part) && $time !== false && $time < time() - self::PART_MAX_AGE) {
                @unlink($part);
            }
        }
    }
}
