# The KTS scheme's URD project dialogs. Hook 41262 acts on their push
# buttons by item id: 105 creates a project design file from the seed
# (browse 34502, create 34504); 106 picks, writes and shows the URD report
# (select 34503, view 34505, create 34506) in the format of the radio
# buttons 40171 (text) and 40172 (CSV). 34501 is each dialog's path field.
dialog 105 title="New URD Project" size=300,70
    item Labl 0 at=6,6,60,12 label="Design file:"
    item Text 34501 at=70,6,170,12
    item PBtn 34502 at=246,6,48,12 label="Browse..." hook=41262
    item PBtn 34504 at=70,40,60,14 label="Create" hook=41262
    item PBtn 0 at=140,40,60,14 label="Cancel" action=Cancel
end

dialog 106 title="URD Report" size=300,90
    item Labl 0 at=6,6,60,12 label="Report file:"
    item Text 34501 at=70,6,170,12
    item PBtn 34503 at=246,6,48,12 label="Select..." hook=41262
    item Rado 40171 at=70,24,80,12 label="Text" group=1 hook=41262
    item Rado 40172 at=160,24,80,12 label="CSV" group=1 hook=41262
    item PBtn 34505 at=70,60,60,14 label="View" hook=41262
    item PBtn 34506 at=140,60,60,14 label="Create" hook=41262
    item PBtn 0 at=210,60,60,14 label="Close" action=Cancel
end

# The tool settings of the KTS commands, loaded item by item into the
# host's tool-settings window when the command starts; hook 41262 takes
# their changes. The street light's option buttons offer the loaded pole,
# bracket and luminaire combinations and their colours; the type letter
# (37726) is "<NONE>" or A to Z. The removal's radio buttons choose the
# mode: located element, selection set, fence, whole model.
itemlist 10510 title="Place Street Light"
    item Optn 37220 at=60,4,120,12 label="Pole:" hook=41262
    item Optn 37223 at=240,4,80,12 label="Colour:" hook=41262
    item Optn 37221 at=60,18,120,12 label="Bracket:" hook=41262
    item Optn 37224 at=240,18,80,12 label="Colour:" hook=41262
    item Optn 37222 at=60,32,120,12 label="Luminaire:" hook=41262
    item Optn 37225 at=240,32,80,12 label="Colour:" hook=41262
    item Optn 37726 at=60,46,60,12 label="Type:" hook=41262
end

itemlist 10511 title="Place Cell With Type"
    item Optn 37726 at=60,4,60,12 label="Type:" hook=41262
end

itemlist 10512 title="Remove KTS ID"
    item Rado 40173 at=8,4,100,12 label="Element" group=1 hook=41262
    item Rado 40174 at=8,18,100,12 label="Selection set" group=1 hook=41262
    item Rado 40175 at=8,32,100,12 label="Fence" group=1 hook=41262
    item Rado 40176 at=8,46,100,12 label="Whole model" group=1 hook=41262
end
