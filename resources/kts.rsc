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
