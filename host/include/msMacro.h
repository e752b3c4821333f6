// Macro expressions of the stand-in host: texts with references to
// configuration variables, $(NAME) and ${NAME}. A reference's name may hold
// references itself ($(A_$(B))); blanks around a name are ignored.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// Expands the expression into result (written only on success).
//  - ${NAME} references are always expanded; $(NAME) references only with
//    expandParentheses (otherwise they stay as written).
//  - A variable's value is expanded in its turn, both kinds of reference;
//    inside it, a reference to a variable that is being expanded (a cycle)
//    or to an undefined variable stays as written.
//  - A reference of the expression itself to an undefined variable fails
//    the expansion unless keepUndefined is set (it then stays as written).
//  - An unclosed "$(" or "${" (of a kind being expanded) or an empty name
//    fails the expansion, as does a result of more than 1,048,576 units or
//    more than 100,000 variable values expanded in one call (a runaway
//    definition).
// ERROR for a null expression or a failed expansion.
StatusInt msMacro_expandMacroExpression(WString& result, const WChar* expression, bool expandParentheses,
                                        bool keepUndefined);
// The value of a defined variable with its references expanded, as
// mdlSystem_getCfgVar gives it; ERROR when the variable is not defined or
// its expansion runs away (see above).
StatusInt msMacro_expandVariable(WString& result, const WChar* name);
