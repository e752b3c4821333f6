# The feature table manager (dialog 22): the tables of the login's store in
# list box 36802 (hook 41011), the chosen table's information, the model's
# branding and the buttons of the 0x0312 key-ins. Hook 41042 loads the
# menus 30563, 30571 and 30572 into its menu bar and refreshes it.
dialog 22 title="Feature Table Manager" size=330,300 hook=41042 attributes=0x8
    item MBar 30562 at=0,0,330,12
    item LBox 36802 at=6,16,150,180 hook=41011 rows=15 columns=1
    item Labl 36222 at=164,16,160,12 access="gSettings.dialog.ftm.cDatabaseStringA"
    item MLTx 36223 at=164,30,160,30 lines=3 access="gSettings.dialog.ftm.cBrandedTablesStringA"
    item Text 36220 at=164,66,160,12 label="Name" access="gSettings.dialog.ftm.selected.cShortNameA"
    item Text 36221 at=164,82,160,12 label="Description" access="gSettings.dialog.ftm.selected.cDescrA"
    item Text 36249 at=164,98,160,12 label="Version" access="gSettings.dialog.ftm.selected.cVersionA" hidden
    item Text 36386 at=164,114,160,12 label="VORNEX" access="gSettings.dialog.ftm.selected.cIsVORNEXA" hidden
    item Text 36224 at=164,130,160,12 label="Created" access="gSettings.dialog.ftm.selected.cCreatedA"
    item Text 36225 at=164,146,160,12 label="Modified" access="gSettings.dialog.ftm.selected.cModifiedA"
    item Text 36226 at=164,162,160,12 label="Cache" access="gSettings.dialog.ftm.selected.cCacheCreatedA"
    item Text 36227 at=164,178,70,12 label="Features" access="gSettings.dialog.ftm.selected.iNumFeatures"
    item MLTx 36228 at=164,194,160,36 lines=4 access="gSettings.dialog.ftm.cSelectedDictsA"
    item Togl 35284 at=6,200,150,12 label="Brand automatically" access="gSettings.dialog.ftm.biAutoBrand" hidden
    item Togl 35282 at=6,214,150,12 label="Open read-only" access="gSettings.ftmOpenReadOnly" hidden
    item PBtn 34142 at=6,230,70,14 label="~Brand" command=0x03120e00 hidden
    item PBtn 34143 at=86,230,70,14 label="~Unbrand" command=0x03120f00 hidden
    item PBtn 34009 at=6,250,60,14 label="~Create" command=0x03120100 hidden
    item PBtn 34071 at=70,250,60,14 label="~Rename" command=0x03120800 hidden
    item PBtn 34010 at=134,250,60,14 label="~Delete" command=0x03120200 hidden
    item PBtn 34105 at=198,250,60,14 label="~Edit" command=0x03120300
    item PBtn 34136 at=262,250,60,14 label="C~ache" command=0x03120a00
    item PBtn 34011 at=164,276,76,14 label="OK" action=OK
    item PBtn 34012 at=164,276,76,14 label="~Cancel" command=0x03120600 hidden
    item PBtn -4 at=248,276,76,14 label="Cancel" action=Cancel
end

itemlist 30563 title="~Tables"
    item MItm 32781 label="~Create..." command=0x03120100
    item MItm 32782 label="~Delete" command=0x03120200
    item MItm 32784 label="~Rename..." command=0x03120800
    item Sepr 0
    item MItm 32783 label="~Import Dictionaries..." command=0x03121200
    item MItm 32789 label="Export ~Selected as Dictionaries..." command=0x03121300
    item MItm 32790 label="Export ~All as Dictionaries..." command=0x03121400
    item Sepr 0
    item MItm 32795 label="Order by ~Name" command=0x03121e01
    item MItm 32796 label="Order by D~escription" command=0x03121e02
end
itemlist 30571 title="~Options"
    item MItm 32887 label="~Confirm Feature Tables" command=0x03121c00 value=1
    item MItm 32785 label="Do not review ~Suggested Features" command=0x03121a00 value=1
    item MItm 32786 label="Do not ask to ~merge CSS" command=0x03121b00 value=1
    item MItm 32888 label="Do not confirm ~multiple deletes" command=0x03121d00 value=1
end
itemlist 30572 title="T~ools"
    item MItm 32797 label="Delete ~Cache Files" command=0x03120a00
    item MItm 32798 label="Delete ~All Cache Files" command=0x03121000
    item MItm 32799 label="~Open Folder" command=0x03120b00
    item MItm 32800 label="~Download Dictionaries" command=0x03120c00
    item MItm 32801 label="Clean ~Match Types" command=0x03120d00
    item MItm 32802 label="~Synchronise Databases..." command=0x03121900
    item Sepr 0
    item MItm 32803 label="HTML: ~Selected Tables..." command=0x03121500
    item MItm 32804 label="HTML: ~Each Table..." command=0x03121600
    item MItm 32805 label="HTML: ~All Tables..." command=0x03121700
    item MItm 32806 label="HTML: Selected Tables to a ~Folder..." command=0x03121800
end
