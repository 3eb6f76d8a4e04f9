#include "TestMain.h"

// Test classes of this executable (each declared in its tst_*.h). Add one include line and
// one ", TestClass" line per class.
#include "tst_records.h"
#include "tst_schema.h"
#include "tst_project.h"

TM_TEST_MAIN(TestSchema
, TestProject
, TestRecords
)
