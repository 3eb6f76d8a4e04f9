<?php
#Generated file
require_once('{loader_folder}/autoload.php');

use App\apis\HandlerApp;
use NXDB\apis\Main;

Main::run(new HandlerApp());
