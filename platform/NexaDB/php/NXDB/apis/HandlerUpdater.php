<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

use NXDB\maintenance\ServerState;

// The framework's maintenance actions, class "Updater" (signed requests only, as every action
// but the login and the first install):
//   "pause"    pauses the storefront, answers the state;
//   "unpause"  makes it active again, answers the state;
//   "state"    answers {"paused": bool, "locked": bool}.
// A pause or unpause while an update holds the lock is refused (ERROR_SERVER_LOCKED).
final class HandlerUpdater extends Handler
{
    const CLASS_UPDATER = 'Updater';
    const SERVER_LOCKED = 17;

    public function actions(): array
    {
        return [self::CLASS_UPDATER => [
            'pause' => function (array $parameters, RequestContext $context) {
                return self::change($context, true);
            },
            'unpause' => function (array $parameters, RequestContext $context) {
                return self::change($context, false);
            },
            'state' => function (array $parameters, RequestContext $context) {
                return self::state(new ServerState($context->database()));
            },
        ]];
    }

    private static function change(RequestContext $context, bool $paused): array
    {
        $state = new ServerState($context->database());
        if ($state->isLocked()) {
            throw new ApiError(self::SERVER_LOCKED, 'the server is being updated', 503);
        }
        $state->setPaused($paused);
        return self::state($state);
    }

    private static function state(ServerState $state): array
    {
        return ['paused' => $state->isPaused(), 'locked' => $state->isLocked()];
    }
}
