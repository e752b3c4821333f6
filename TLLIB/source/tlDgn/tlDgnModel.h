// tlDgnModel: look-ups in the model (the host's DgnModel) of a model
// reference.
#pragma once
#include "tlTypes.h"

#include "msElement.h"

struct DgnModel;

// The model of the active model reference; null when none.
DgnModel* tlDgnModel_getActive();
// The element reference with that id (or at that file position) in the
// model; null when there is none.
ElementRef tlDgnModel_findElemByID(DgnModel* model, UInt64 elementId);
ElementRef tlDgnModel_findElemByFilePos(DgnModel* model, UInt32 filePos);

// The model of a model reference (null for null or a reference without a
// model).
DgnModel* tlDgnModel_getFromModelRef(DgnModelRef* model);
// As tlDgnModel_findElemByFilePos; the int is the host's look-up option
// (the stand-in's look-up has none).
ElementRef tlDgnModel_findElemByFilePos(DgnModel* model, UInt32 filePos, int hostOption);
