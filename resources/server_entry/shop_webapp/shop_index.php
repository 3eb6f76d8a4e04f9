<?php
#Generated file
/** @noinspection PhpIncludeInspection */
require_once(__DIR__.'/{loader_folder}/autoload.php');

use App\Front\FrontDispatcher;
use App\Tools\ZEPHLinker;

//Zeph link
ZEPHLinker::tryIncludingZEPHConfig();
ZEPHLinker::tryExecuteCustomZEPHPHP();

$dispatcher = new FrontDispatcher();
$dispatcher->run();