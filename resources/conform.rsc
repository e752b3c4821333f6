# The conform dialog (dialog 30): the information text, the match list of
# candidate features with its filter row and the active drawing scale, the
# column of action buttons (each queues its conform key-in), and the preview
# tabs with the pictures and descriptions of the element and of the chosen
# candidate. Hooks: 41029 the dialog, 41012 the match list, 41100 the sash,
# 41252 the scale and history combo boxes and option buttons 55004 (the
# field the string filter looks in) and 55005, 41255 the
# preview tabs, 41094 the two pictures, 41027 the filter text. The code lays the items out
# (the positions here are those of the initial size without the preview, the
# preview's those of the initial size with it). The pictures and descriptions
# lie over the preview tabs' pages, which the code shows by the page chosen.
dialog 30 title="Conform" size=342,384 hook=41029 attributes=0x8
    item MLTx 40400 at=6,6,246,60 lines=5
    item LBox 36803 at=6,72,246,126 hook=41012 rows=9 columns=2
    item Sash 54100 at=6,300,330,4 hook=41100 hidden
    item CBox 38121 at=6,204,110,12 label="Current Scale:" hook=41252
    item Optn 55004 at=162,204,40,12 hook=41252 options="Name|Description|Level|Group"
    item Optn 55005 at=204,204,40,12 hook=41252 options="Compatible|All"
    item Text 36605 at=6,222,150,12 hook=41027
    item CBox 38300 at=160,222,60,12 hook=41252
    item PBtn 39167 at=224,222,14,12 label="X"
    item MLTx 40403 at=6,318,330,52 lines=4
    item PBtn 34014 at=258,6,78,14 label="Start" command=0x03180500
    item PBtn 34019 at=258,24,78,14 label="Options"
    item PBtn 34020 at=258,42,78,14 label="Next" command=0x03180c00
    item PBtn 34015 at=258,60,78,14 label="Ignore" command=0x03180600
    item PBtn 34044 at=258,78,78,14 label="Ignore All" command=0x03180e00
    item PBtn 34016 at=258,96,78,14 label="Change" command=0x03180700
    item PBtn 34017 at=258,114,78,14 label="Change All" command=0x03180800
    item PBtn 34018 at=258,132,78,14 label="Add" command=0x03180a00
    item PBtn 34047 at=258,150,78,14 label="Certify"
    item PBtn 34050 at=258,168,78,14 label="Hide >>"
    item PBtn 34077 at=258,186,78,14 label="Zoom In >>" command=0x03181500
    item TPgL 42325 at=6,309,330,159 hook=41255 hidden
        page 50001 label="Pictures"
        end
        page 50002 label="Descriptions"
        end
        page 50003 label="Both"
        end
    item GBox 40350 at=6,309,165,159 label="Element" hidden
    item GBox 40352 at=171,309,165,159 label="Replacement" hidden
    item Gnrc 40669 at=10,319,157,145 hook=41094 hidden
    item Gnrc 40670 at=175,319,157,145 hook=41094 hidden
    item GBox 40351 at=6,309,165,147 label="Element" hidden
    item GBox 40353 at=171,309,165,147 label="Replacement" hidden
    item MLTx 40415 at=10,319,157,133 lines=3 hidden
    item MLTx 40416 at=175,319,157,133 lines=3 hidden
    item MLTx 40417 at=6,470,318,30 lines=2 hidden
end
