#include "TestMain.h"
#include "tst_tables.h"
#include "tst_forms.h"
#include "tst_model.h"

// Test classes of this executable (each declared in its tst_*.h).

TM_TEST_MAIN(TstTables,
             TestForms,
             TstModel)
