#include "GlobalNexaDBEventDispatcher.h"

#include "Project.h"

#include <QAtomicInteger>

namespace {

QAtomicInteger<qint64>& currentLang()
{
    static QAtomicInteger<qint64> id(-1);
    return id;
}

} // namespace

GlobalNexaDBEventDispatcher* GlobalNexaDBEventDispatcher::instance()
{
    // Lives until the process ends: listeners may disconnect from it during shut-down.
    static GlobalNexaDBEventDispatcher* single = new GlobalNexaDBEventDispatcher;
    return single;
}

long long GlobalNexaDBEventDispatcher::currentIdLang()
{
    return currentLang().loadAcquire();
}

void GlobalNexaDBEventDispatcher::setCurrentIdLang(long long idLang)
{
    currentLang().storeRelease(idLang);
}

bool GlobalNexaDBEventDispatcher::isShopMultiLang()
{
    Project* project = Project::instance();
    return project && project->activeLocalDB() && project->langIds().size() > 1;
}
