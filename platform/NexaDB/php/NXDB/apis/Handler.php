<?php
namespace NXDB\apis;

defined('NXDB_LOADED') || exit;

// A set of web-service actions. actions() maps a class name to its actions, each action name to
// a callable that gets the request's parameters and the request's context and returns the
// result (an array, answered as a JSON object). Every action of a handler is run for an
// authenticated request only.
abstract class Handler
{
    /** @return array<string, array<string, callable>> */
    abstract public function actions(): array;
}
