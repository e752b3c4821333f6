// The driver of the transactions (mdlTxn.h): the dgnhost_* functions with which
// tests, the dgnhost program, the benchmarks and the fuzz harnesses set up, act
// as the user on and read back this part of the host. The plug-in uses mdlTxn.h
// only and cannot see this header (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlTxn.h"

enum TxnRecordKind : int
{
    TXNRECORD_ReplaceElement = 1,
    TXNRECORD_DeleteXAttribute = 2,
};
struct TxnRecord
{
    TxnRecordKind kind;
    UInt32 filePos;   // the element's
    int writeOption;  // of a replacement; 0 for a delete
};
// The changes the transaction made since the last reset, in order.
int dgnhost_txnRecordCount();
// Record index (-1: the last); false when there is none.
bool dgnhost_getTxnRecord(TxnRecord* record, int index);
void dgnhost_resetTxnRecords();
