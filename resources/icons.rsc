# Icons of the boxes and lists (type Icon unless a type is given).
icon -1301 size=32,32 name="Information"
icon -1302 size=32,32 name="Question"
icon -1303 size=32,32 name="Error"
icon -1304 size=32,32 name="Warning"
# The feature-table editor's icons.
icon -4902 size=16,16 name="EditorFeature"
icon -4901 size=16,16 name="EditorGroup"
# The discipline update's check icons (dialog 97).
icon 39209 size=16,16 name="Unchecked"
icon 39210 size=16,16 name="Checked"
# The command icons of the allowed-pattern editor's buttons (New, Modify, Delete).
icon 39360 type=iCTn size=16,16 name="PatternNew"
icon 39361 type=iCTn size=16,16 name="PatternModify"
icon 38813 type=iCTn size=16,16 name="PatternDelete"
