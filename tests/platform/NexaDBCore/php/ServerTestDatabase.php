<?php
// A private database for the server tests: SQLite in a temporary folder when PHP has pdo_sqlite,
// otherwise a MariaDB server of its own on a socket in a temporary folder, stopped by its pid.
declare(strict_types=1);

final class ServerTestDatabase
{
    const SKIP = 77;

    public $folder;
    public $dsn;
    public $user = null;
    public $password = null;
    private $serverPid = 0;

    public function __construct()
    {
        $this->folder = sys_get_temp_dir() . '/nxdb-test-' . bin2hex(random_bytes(6));
        mkdir($this->folder, 0700);
        if (extension_loaded('pdo_sqlite')) {
            $this->dsn = 'sqlite:' . $this->folder . '/shop.sqlite';
            return;
        }
        if (!extension_loaded('pdo_mysql') || trim((string) shell_exec('command -v mariadbd')) === '') {
            // Missing is a failure; TM_SKIP_MISSING=1 skips on purpose (never set in CI).
            if (getenv('TM_SKIP_MISSING') === '1') {
                fwrite(STDERR, "SKIP (TM_SKIP_MISSING=1), missing: neither pdo_sqlite nor pdo_mysql with mariadbd\n");
                exit(self::SKIP);
            }
            fwrite(STDERR, "missing: neither pdo_sqlite nor pdo_mysql with mariadbd\n");
            exit(1);
        }
        $user = posix_getpwuid(posix_geteuid())['name'];
        $data = $this->folder . '/db';
        $socket = $this->folder . '/my.sock';
        // Its own temporary folder: servers started at once by parallel tests must not share
        // temporary table names in /tmp.
        $tmp = $this->folder . '/tmp';
        @mkdir($tmp, 0700);
        exec('mariadb-install-db --no-defaults --datadir=' . escapeshellarg($data) . ' --tmpdir=' . escapeshellarg($tmp)
             . ' --auth-root-authentication-method=normal --skip-test-db --user=' . escapeshellarg($user)
             . ' >' . escapeshellarg($this->folder . '/install.log') . ' 2>&1', $output, $status);
        if ($status !== 0) {
            $this->fail('mariadb-install-db failed: ' . file_get_contents($this->folder . '/install.log'));
        }
        $this->serverPid = (int) shell_exec('mariadbd --no-defaults --datadir=' . escapeshellarg($data) . ' --tmpdir=' . escapeshellarg($tmp)
            . ' --socket=' . escapeshellarg($socket) . ' --skip-networking --user=' . escapeshellarg($user)
            . ' --pid-file=' . escapeshellarg($this->folder . '/my.pid')
            . ' >' . escapeshellarg($this->folder . '/server.log') . ' 2>&1 & echo $!');
        $this->dsn = 'mysql:unix_socket=' . $socket . ';charset=utf8mb4';
        $this->user = 'root';
        $this->password = '';
        for ($attempt = 0; $attempt < 300; $attempt++) {
            try {
                $this->connect()->exec('CREATE DATABASE shop');
                $this->dsn .= ';dbname=shop';
                return;
            } catch (\PDOException $e) {
                usleep(100000);
            }
        }
        $this->fail('MariaDB did not start: ' . file_get_contents($this->folder . '/server.log'));
    }

    public function connect(): \PDO
    {
        return new \PDO($this->dsn, $this->user, $this->password, [\PDO::ATTR_ERRMODE => \PDO::ERRMODE_EXCEPTION]);
    }

    public function databaseConfig(): array
    {
        return ['dsn' => $this->dsn, 'user' => $this->user, 'password' => $this->password];
    }

    public function stop(): void
    {
        if ($this->serverPid > 0) {
            posix_kill($this->serverPid, SIGTERM);
            for ($attempt = 0; $attempt < 300 && posix_kill($this->serverPid, 0); $attempt++) {
                usleep(100000);
            }
            $this->serverPid = 0;
        }
        exec('rm -rf ' . escapeshellarg($this->folder));
    }

    private function fail(string $message): void
    {
        fwrite(STDERR, "$message\n");
        $this->stop();
        exit(1);
    }
}
