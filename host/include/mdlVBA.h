// The host's VBA projects and macros, as a registry: a driver (a test, or
// dgnhost) registers projects by name and their macros as C++ callables;
// applications load and unload projects by name and run macros through the
// key-in "vba run [Project]Module.Macro Args".
//
// A project must be registered to load. Loading a loaded project, and
// unloading one that is not loaded, are accepted and recorded. Every load
// and unload is recorded, failed ones too, for drivers to read.
#pragma once
#include <functional>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

// Status of a project or macro the host does not know.
constexpr StatusInt VBA_ERROR_NoSuchProject = 0x10301;
constexpr StatusInt VBA_ERROR_NoSuchMacro = 0x10302;

// Loads the registered project of that name (without case). SUCCESS, or
// VBA_ERROR_NoSuchProject for a null or unregistered name.
StatusInt mdlVBA_loadProject(const WChar* projectName);
// Unloads the project. SUCCESS, or VBA_ERROR_NoSuchProject for a null or
// unregistered name.
StatusInt mdlVBA_unloadProject(const WChar* projectName);
// True while the project is loaded.
bool mdlVBA_isProjectLoaded(const WChar* projectName);
// Splits "[Project]Module.Macro Args": the project between square brackets,
// the module before the last "." of the first word, the macro after it, the
// arguments after the first blank (blanks around them trimmed). Project,
// module and arguments are optional (empty when absent); each out may be
// null. ERROR for a null or empty macro line or an unclosed "[".
StatusInt mdlVBA_parseMacroSpecification(WString* project, WString* module, WString* macro, WString* arguments,
                                         const WChar* macroLine);
// Runs the macro of a loaded project (without a project: the first loaded
// project that has it; without a module: any module): the macro's result,
// or VBA_ERROR_NoSuchMacro when no loaded project has it.
StatusInt mdlVBA_runMacro(const WChar* macroLine);
