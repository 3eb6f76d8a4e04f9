<?php
#Generated file
/** @noinspection PhpIncludeInspection */
require_once(__DIR__.'/{loader_folder}/autoload.php');
/** @noinspection PhpIncludeInspection */
require_once(__DIR__.'/{app_folder}/PHPLibs/autoload.php');
/** @noinspection PhpIncludeInspection */
require_once(__DIR__.'/{app_folder}/PaymentModules/autoload.php');

use App\TestUnits\TestUnitBase;

TestUnitBase::run();