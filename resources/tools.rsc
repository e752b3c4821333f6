# The element tools' dialogs: the tools dialog (31), the
# display tool (46, hook 41202 queues its close key-in when it goes), the
# feature selector (64: hooks 41203 list, 41204 filter text, 41293 history
# and type buttons), the choose-text dialog (83: hooks 41282, 41283), the
# element information over the scan-border shapes (82: 330 by 264 when
# expanded, 330 by 108 otherwise, laid out by the element-information
# key-ins) and the expression test (84, item hook 41201).

# ---- 31: tools ----
dialog 31 title="Trelvamond Tools" size=260,150
    item Labl 0 at=6,6,120,12 label="Display mode:"
    item PBtn 31001 at=6,20,80,14 label="Flash" command=0x03111d02
    item PBtn 31002 at=90,20,80,14 label="Highlight" command=0x03111d01
    item PBtn 31003 at=174,20,80,14 label="Select" command=0x03111d03
    item Sepr 0 at=6,38,248,2
    item PBtn 31010 at=6,46,120,14 label="Display Tool..." command=0x03110300
    item PBtn 31011 at=134,46,120,14 label="Clear Display" command=0x03111400
    item PBtn 31012 at=6,64,120,14 label="Find First" command=0x03110600
    item PBtn 31013 at=134,64,120,14 label="Find Next" command=0x03110700
    item PBtn 31014 at=6,82,120,14 label="Hide Unused" command=0x03111200
    item PBtn 31015 at=134,82,120,14 label="Show Unused" command=0x03111100
    item PBtn 31016 at=6,100,120,14 label="Element Information" command=0x03111e01
    item PBtn 31017 at=134,100,120,14 label="Windows to Front" command=0x03111a00
    item PBtn 31018 at=6,118,120,14 label="Set Tool" command=0x03110800
end

# ---- 46: display tool ----
dialog 46 title="Display Features" size=240,110 hook=41202
    item Labl 0 at=6,6,120,12 label="Matching elements:"
    item Optn 46001 at=6,20,228,12 access="gSettings.displayToolMode" options="Show alone|Select|Hide|Select only|Add to selection|Remove from selection"
    item Togl 46002 at=6,38,228,12 label="Search references" access="gSettings.FilterRefFiles"
    item Togl 35361 at=6,52,228,12 label="Use fence" access="gSettings.dialog.conform.iClipFence" hook=41021
    item Sepr 0 at=6,70,228,2
    item PBtn 46003 at=6,78,72,14 label="Display" command=0x03110200
    item PBtn 46004 at=84,78,72,14 label="Clear" command=0x03111400
    item PBtn 46005 at=162,78,72,14 label="Close" command=0x03110400
end

# ---- 82: element information ----
dialog 82 title="Element Information" size=330,264
    item Labl 0 at=6,6,60,12 label="Feature:"
    item Text 82001 at=70,6,254,12 access="gSettings.dialog.feature.find.cFeatureNameA"
    item Labl 0 at=6,22,60,12 label="Description:"
    item Text 82002 at=70,22,254,12 access="gSettings.dialog.feature.find.cFeatureDescriptionA"
    item Labl 0 at=6,38,60,12 label="Group:"
    item Text 82003 at=70,38,254,12 access="gSettings.dialog.feature.find.cFeatureGroupsA"
    item Labl 0 at=6,58,60,12 label="Shape:"
    item Text 82004 at=70,58,80,12 access="gSettings.dialog.feature.find.cDisplayStringA"
    item PBtn 42103 at=160,56,36,14 label="|<" command=0x03111e01
    item PBtn 42104 at=200,56,36,14 label="<" command=0x03111e03
    item PBtn 42105 at=240,56,36,14 label=">" command=0x03111e02
    item PBtn 42106 at=280,56,36,14 label=">|" command=0x03111e04
    item PBtn 34400 at=6,80,60,14 label="More" command=0x03111600
    item PBtn 34401 at=6,80,60,14 label="Less" command=0x03111700 hidden
    item MLTx 40420 at=6,100,318,150 lines=16
end

# ---- 84: expression test ----
dialog 84 title="Test Expression" size=320,230
    item Labl 0 at=6,6,60,12 label="Level:"
    item Optn 37177 at=70,6,150,12 access="gSettings.WildcardMode" hook=41201 options="Exact|File name wildcards|Character sets|Extended wildcards|Perl expressions|POSIX expressions"
    item MLTx 40423 at=6,24,308,40 lines=4
    item Labl 0 at=6,70,60,12 label="Pattern:"
    item MLTx 40421 at=70,70,244,22 lines=2 hook=41201
    item Labl 0 at=6,98,60,12 label="Text:"
    item MLTx 40422 at=70,98,244,40 lines=4 hook=41201
    item PBtn 34173 at=6,146,72,14 label="Test" hook=41201
    item Text 84001 at=84,146,230,12 access="gSettings.Result"
end

# ---- 64: feature selector ----
dialog 64 title="Select a Feature" size=300,300
    item Labl 0 at=6,6,40,12 label="Filter:"
    item Text 36667 at=50,6,150,12 hook=41204
    item CBox 38305 at=204,6,60,12 hook=41293
    item PBtn 39167 at=268,6,26,14 label="X" command=0x031a0700 hook=41084
    item PBtn 34640 at=6,24,60,14 label="All Types" hook=41293
    item PBtn 34641 at=72,24,60,14 label="No Types" hook=41293
    item PBtn 34642 at=138,24,60,14 label="Invert" hook=41293
    item LBox 36817 at=6,44,288,226 hook=41203 rows=20 columns=1
    item PBtn -3 at=166,278,60,14 label="OK" action=OK
    item PBtn -4 at=234,278,60,14 label="Cancel" action=Cancel
end

# ---- 83: choose text ----
dialog 83 title="Choose Text" size=246,42 hook=41282 attributes=0x8
    item CBox 38053 at=4,4,178,12 access="gSettings.dialog.chooseText.cTextA"
    item MLTx 40424 at=4,4,178,34 lines=3 hidden
    item Optn 42104 at=186,4,56,12 access="gSettings.chooseTextMode" options="Line|Lines" hook=41283
end

# ---- 27: about box (hooks 41291 dialog, 41063 picture, 41292 links) ----
dialog 27 title="About Trelvamond" size=320,240 hook=41291
    item Gnrc 27001 at=6,6,308,120 hook=41063
    item Labl 40431 at=6,130,308,12 label="<Not currently logged in>"
    item TPgL 27002 at=6,146,308,66
        page 27010 label="Product"
            item Labl 27012 at=6,6,296,12 label="Trelvamond feature standards"
        end
        page 27011 label="Links"
            item PBtn 39460 at=6,6,90,14 label="Network 1" hook=41292
            item PBtn 39461 at=102,6,90,14 label="Network 2" hook=41292
            item PBtn 39462 at=198,6,90,14 label="Product" hook=41292
            item PBtn 39463 at=6,24,90,14 label="Mail" hook=41292
            item PBtn 39464 at=102,24,90,14 label="Web Site" hook=41292
        end
    item PBtn 27003 at=254,218,60,14 label="Close" action=OK
end
