// tlDebug: the product library's diagnostic entry points for dialogs, input
// and the application's life cycle: the text of a dialog hook message, the
// reason the host unloads the application, four-character type codes and
// mouse-button events, and trace points that hooks call and that produce no
// output.
#pragma once
#include <cstdint>

#include "msDialog.h"
#include "tlTypes.h"

class StringList;
struct inputq_element;

// The text naming a dialog hook message ("Dialog msg ..."), written within
// size characters (the terminator included). 0; 0x8000 with the text "No
// dialog message ptr" (as much of it as fits) for a null message or a size
// of 0 (nothing is written with a null buffer or a size of 0).
int tlDebug_buildDialogHookMessage(TChar* buffer, uint64_t size, const DialogMessage* message);
// "System terminated. ...: %d\n" for the unload reason; nothing for a null
// buffer (the longest text is 51 characters).
void tlDebug_mdlUnloaded(TChar* buffer, int reason);
// The four bytes of the code, most significant first, as text in one static
// buffer that the next call overwrites.
const char* tlDebug_typeCodeToString(uint32_t typeCode);
// A mouse-button event in words, into a narrow buffer of 256 bytes; nothing
// for a null buffer.
void tlDebug_buttonEventText(char* buffer, int buttonNumber, int transition, int clickCount, int noDrag, int timeValue,
                             int qualifierMask);
// Names of dock positions and docking states ("<UNKNOWN>" for other codes).
void tlDebug_dockPositionName(TChar* buffer, int position);
void tlDebug_dockingStateName(TChar* buffer, int state);

// Trace points: no output, fixed results (0, 0x8000, none, 0x8000, 0x8000, 0).
int tlDebug_showDialogMessageFL(const char* file, int line, const DialogMessage* message);
int tlDebug_showDialogItemMessageFL(const char* file, int line, const DialogItemMessage* message);
void tlDebug_inputQueueElementFL(const inputq_element* element, const char* file, int line);
int tlDebug_showStringList(StringList* list, bool flag);
int tlDebug_activeDialogs();
// Leaves the buffer untouched.
int tlDebug_getRscItemTypeName(char* buffer, int itemType);

// ---- design-file content ---------------------------------------------------------------
#include <cstdio>

#include "DimensionStyle.h"
#include "DimStylePropMask.h"
#include "mdlBitMask.h"
#include "msElement.h"

struct ClipVector;
struct TextParamWide;

// Writes every property of the dimension style to the narrow text stream,
// one line per property ("DIMSTYLE_PROP_<name><separator><value>\n"), in
// the fixed order of the 265 properties; a property whose bit is set in the
// mask (may be null) has its value in "(" and ")" (never the level line);
// a property the host cannot read gives no line. Template flags are read
// for the dimension type, distances in the model's units (may be null). The
// stream is neither flushed nor closed. 0; 0x8000 (nothing written) for a
// null stream or style.
int tlDebug_dimensionStyle(FILE* stream, const DimensionStyle* style, DimensionType dimensionType,
                           const DgnModel* model, const DimStylePropMask* mask);

// Trace points over elements: no output, no change, fixed results.
int tlDebug_ecInstances(ElementRef* element, DgnModelRef* model);  // 0
void tlDebug_dependencyLinkages(MSElementDescr* descriptor, DgnModelRef* model, int a, int b);
int tlDebug_elmDSP(MSElementDescr** descriptor, DgnModelRef* model);                                            // 0
int tlDebug_elm(const MSElement* element, const void* unused, DgnModelRef* model, MSElementDescr* descriptor);  // 0
int tlDebug_elmDump(const MSElement* element);                                                                  // 0
int tlDebug_clipBoundary(const ClipVector* clip);  // 0x8000
void tlDebug_memCmp(const void* first, const void* second, uint64_t length);
void tlDebug_showAttributeById(int attributeId, bool flag);
void tlDebug_showBitMask(const BitMask* mask, unsigned int flag);
void tlDebug_txtParamWide(const TextParamWide* params);
