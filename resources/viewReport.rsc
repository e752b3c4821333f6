# The report viewer (36): the rows of one kind of the current report in the
# list box 36806. The radio buttons 40111 to 40118 choose the kind (the
# viewer's hook sets gSettings.dialog.report.iReportType from the button;
# which kind each button selects is the viewer's table, listed in the
# README with the viewer's key-ins); the query line 36241 with its Submit button 34040 in the group
# box 40303 shows only in database storage with the query switched on. The
# code sizes the dialog and lays its items out. Hooks: 41018 the dialog,
# 41020 the list box and the radio buttons. The menu bar takes the
# pull-down menu 30575; the list's pop-up menu is 31055.
dialog 36 title="Viewing Report" size=540,300 hook=41018 attributes=0x8
    item MBar 30405 at=0,0,540,12
    item Rado 40113 at=6,16,120,12 label="Information" hook=41020 group=1
    item Rado 40111 at=130,16,120,12 label="Design Files" hook=41020 group=1
    item Rado 40112 at=254,16,120,12 label="Error List" hook=41020 group=1
    item Rado 40114 at=378,16,120,12 label="Error Summary" hook=41020 group=1
    item Rado 40118 at=6,30,120,12 label="Feature Summary" hook=41020 group=1
    item Rado 40115 at=130,30,120,12 label="Search / Replace" hook=41020 group=1 hidden
    item Rado 40116 at=254,30,120,12 label="Match List" hook=41020 group=1 hidden
    item Rado 40117 at=378,30,120,12 label="Match Summary" hook=41020 group=1 hidden
    item GBox 40303 at=6,48,528,60 label="SQL Query"
    item Text 36241 at=12,64,384,12 access="gSettings.dialog.report.cSqlQueryA"
    item PBtn 34040 at=462,62,60,14 label="Submit" command=0x03170300
    item LBox 36806 at=6,114,528,180 rows=12 columns=1 hook=41020 attributes=0x8
end

# The viewer's pull-down menu: saving and opening the list as a file, the
# query line, and the check items of the three confirmations, the question
# about elements that also conform, the skipping of such elements and the
# symbology icons (each checked while its setting is on).
itemlist 30575 title="~Report"
    item MItm 32806 label="~Export to Text File..." command=0x03170600
    item MItm 32807 label="~Edit Text File..." command=0x03170500
    item Sepr 0
    item MItm 32808 label="~Show SQL Query" command=0x03170800
    item MItm 32809 label="~Hide SQL Query" command=0x03170700
    item Sepr 0
    item MItm 32800 label="Prompt: ~Conform To" command=0x03171201
    item MItm 32801 label="Prompt: ~Drop" command=0x03171202
    item MItm 32802 label="Prompt: De~lete" command=0x03171203
    item MItm 32803 label="Prompt: Show Conforming ~Elements" command=0x03171204
    item MItm 32804 label="Skip Conforming Elements" command=0x03170e00
    item MItm 32805 label="Display ~Icons" command=0x03170f00
end
# The list's pop-up menu: acting on the selected rows.
itemlist 31055 title="Report Rows"
    item MItm 32790 label="~Find" command=0x03110600
    item Sepr 0
    item MItm 32791 label="~Conform To..." command=0x03170900
    item MItm 32792 label="D~rop" command=0x03170a00
    item MItm 32793 label="~Delete" command=0x03170d00
end
