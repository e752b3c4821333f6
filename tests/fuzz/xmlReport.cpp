// XML report documents as the report's text and CSV exports read them back:
// the column names with their types, then every row's values.
#include "fuzzSupport.h"

#include "reportFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WString path = fuzz::importFile("Report.xml", data, size);
    ReportFileRows rows;
    reportFile_readDocumentRows(path.c_str(), &rows);
    for (const auto& row : rows.rows)
        if (row.size() != rows.columns.size())
            __builtin_trap();
    fuzz::clearHostMessages();
    return 0;
}
