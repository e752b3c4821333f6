# The shell's modal choosers. Each passes its input and output through the
# chooser state of the shared dialog functions (dialog_getChooserState).
# The level, colour, weight and style lists have the tools' picker hooks
# (41074 to 41077) and the feature-table list the table selector's hook
# (41205), which fill them and store the choice; the other items'
# hooks come with the dialogs' own subsystems. OK and Cancel end the modal
# run.

# ---- 33: level map ----
dialog 33 title="Level Map" size=320,240
    item MLTx 42221 at=6,6,308,24 lines=2
    item LBox 42220 at=6,36,308,160 rows=12 columns=2 hook=41033
    item PBtn 42222 at=6,202,60,14 label="All"
    item PBtn 42223 at=72,202,60,14 label="None"
    item Sepr 0 at=6,220,308,2
    item PBtn 42224 at=186,224,60,14 label="OK" action=OK
    item PBtn 42225 at=254,224,60,14 label="Cancel" action=Cancel
end

# ---- 49: cell selector ----
dialog 49 title="Select Cell" size=360,260
    item Labl 49001 at=6,6,60,12 label="Library:"
    item Text 49002 at=70,6,230,12
    item PBtn 49003 at=306,6,48,14 label="Browse..."
    item LBox 49004 at=6,24,200,150 rows=10 columns=2
    item Gnrc 49005 at=212,24,142,150
    item Labl 49006 at=6,180,60,12 label="Description:"
    item Text 49007 at=70,180,284,12
    item Togl 49008 at=6,198,100,12 label="True scale"
    item Togl 49009 at=112,198,100,12 label="Lock scale"
    item Text 49010 at=6,216,60,12 label="X"
    item Text 49011 at=72,216,60,12 label="Y"
    item Text 49012 at=138,216,60,12 label="Z"
    item Sepr 0 at=6,234,348,2
    item PBtn 49013 at=226,240,60,14 label="OK" action=OK
    item PBtn 49014 at=294,240,60,14 label="Cancel" action=Cancel
end

# ---- 66: text input ----
dialog 66 title="Enter Text" size=328,120
    item MLTx 66001 at=6,6,316,12 lines=1
    item Text 66002 at=6,24,316,12
    item Labl 66003 at=6,42,316,12
    item MLTx 40405 at=6,60,316,30 lines=3
    item PBtn 66004 at=6,100,60,14 label="Help"
    item PBtn 66005 at=194,100,60,14 label="OK" action=OK
    item PBtn 66006 at=262,100,60,14 label="Cancel" action=Cancel
end

# ---- 71: level names ----
dialog 71 title="Select Levels" size=320,260
    item Text 71001 at=6,6,308,12
    item LBox 36818 at=6,24,308,180 rows=14 columns=3 hook=41074
    item PBtn 71002 at=6,210,60,14 label="All"
    item PBtn 71003 at=72,210,60,14 label="None"
    item PBtn 71004 at=138,210,60,14 label="Invert"
    item Sepr 0 at=6,228,308,2
    item PBtn 71005 at=186,238,60,14 label="OK" action=OK
    item PBtn 71006 at=254,238,60,14 label="Cancel" action=Cancel
end

# ---- 72: colour ranges ----
dialog 72 title="Select Colours" size=300,240
    item Text 72001 at=6,6,288,12
    item LBox 36819 at=6,24,288,170 rows=12 columns=2 hook=41075
    item Sepr 0 at=6,200,288,2
    item PBtn 72002 at=166,220,60,14 label="OK" action=OK
    item PBtn 72003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 73: line style ranges ----
dialog 73 title="Select Line Styles" size=300,240
    item Text 73001 at=6,6,288,12
    item LBox 36821 at=6,24,288,170 rows=12 columns=2 hook=41077
    item Sepr 0 at=6,200,288,2
    item PBtn 73002 at=166,220,60,14 label="OK" action=OK
    item PBtn 73003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 74: weight ranges ----
dialog 74 title="Select Weights" size=300,240
    item Text 74001 at=6,6,288,12
    item LBox 36820 at=6,24,288,170 rows=12 columns=2 hook=41076
    item Sepr 0 at=6,200,288,2
    item PBtn 74002 at=166,220,60,14 label="OK" action=OK
    item PBtn 74003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 78: feature tables ----
dialog 78 title="Select Feature Tables" size=320,240
    item LBox 36810 at=6,6,308,190 rows=14 columns=1 hook=41205
    item PBtn 78002 at=6,202,60,14 label="All"
    item PBtn 78003 at=72,202,60,14 label="None"
    item Sepr 0 at=6,220,308,2
    item PBtn 78004 at=186,224,60,14 label="OK" action=OK
    item PBtn 78005 at=254,224,60,14 label="Cancel" action=Cancel
end
