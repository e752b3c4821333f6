# The application's resource file: dialogs, icons and the other resources
# that the host loads for the plug-in (text form, see host/README.md).
# Each part lives in a file of its own, included here.
include "icons.rsc"
include "tlDialogMsgBox.rsc"
include "samples.rsc"
include "choosers.rsc"
include "toolsDrawingScale.rsc"
include "commands.rsc"
include "fileCSV.rsc"
include "conform.rsc"
include "conformWindows.rsc"
include "conformChangeCriteria.rsc"
include "fileImport.rsc"
include "tools.rsc"
include "messages.rsc"
include "kts.rsc"
include "users.rsc"
