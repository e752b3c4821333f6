# The import reports of the discipline files: 136 the larger box (five or
# more files, or some failed), 137 the smaller one. Both show the text the
# import leaves in disciplineFile_importText.
dialog 136 title="Trelvamond" size=360,260
    item MLTx 1 at=6,6,348,220 lines=24 access="disciplineFile_importText"
    item PBtn 2 at=150,236,60,14 label="OK" action=OK
end
dialog 137 title="Trelvamond" size=300,150
    item MLTx 1 at=6,6,288,110 lines=12 access="disciplineFile_importText"
    item PBtn 2 at=120,126,60,14 label="OK" action=OK
end

# The mailbox (dialog 81, hook 41222): the shown mailbox's messages in list
# box 36824 (hook 41220), the mailbox selector 37176, the recipients 40415
# and the text 40414 of the message read or written, and the buttons of
# hook 41221.
dialog 81 title="Trelvamond Messages" size=400,300 hook=41222 attributes=0x8
    item Optn 37176 at=6,6,100,12 hook=41221 access="toolsMessages_mailbox" options="Inbox|Sent|Drafts"
    item LBox 36824 at=6,22,388,120 hook=41220 rows=10 columns=4
    item Text 40415 at=40,148,354,12 label="To:" hook=41221 access="toolsMessages_to"
    item MLTx 40414 at=6,164,388,100 lines=10 access="toolsMessages_text"
    item PBtn 34163 at=6,276,60,14 label="~New" hook=41221
    item PBtn 34164 at=72,276,60,14 label="~Delete" hook=41221
    item PBtn 34165 at=138,276,60,14 label="~Send" hook=41221
    item PBtn 34166 at=204,276,60,14 label="D~iscard" hook=41221
    item PBtn 34167 at=270,276,60,14 label="~To..." hook=41221
end

# The review of suggested features (dialog 80): the suggestions in list box
# 36823 (hook 41207: action, target table, feature, user), the selected
# one's name, description and location (36659 to 36661, edited in place),
# the accept, reject and undecided buttons (hook 41206), the symbology text
# 40413 and the preview 40673 (hook 41208).
dialog 80 title="Review Suggested Features" size=420,340 attributes=0x8
    item LBox 36823 at=6,6,408,130 hook=41207 rows=10 columns=4
    item Text 36659 at=70,142,196,12 label="Name:" hook=41206 access="toolsSuggestFeature_name"
    item Text 36660 at=70,158,196,12 label="Description:" hook=41206 access="toolsSuggestFeature_description"
    item Text 36661 at=70,174,196,12 label="Location:" hook=41206 access="toolsSuggestFeature_location"
    item MLTx 40413 at=6,192,260,60 lines=6
    item Gnrc 40673 at=274,142,140,110 hook=41208
    item PBtn 34156 at=6,260,60,14 label="~Accept" hook=41206
    item PBtn 34157 at=72,260,60,14 label="~Reject" hook=41206
    item PBtn 34158 at=138,260,60,14 label="~Undecided" hook=41206
    item PBtn 1 at=274,316,60,14 label="OK" action=OK
    item PBtn 2 at=340,316,60,14 label="Cancel" action=Cancel
end

# The discipline manager (dialog 58): the disciplines of the standard, or
# the reporting disciplines, in list box 36811 (items of hook 41048), the
# mode radio buttons 40169 and 40170 and the buttons of the discipline
# key-ins; the help area 40400.
dialog 58 title="Manage Disciplines" size=300,260 attributes=0x8
    item MBar 30410 at=0,0,300,12
    item Rado 40169 at=6,16,140,12 label="Feature Disciplines" hook=41048 group=1
    item Rado 40170 at=150,16,140,12 label="Reporting Disciplines" hook=41048 group=1
    item LBox 36811 at=6,32,288,150 hook=41048 rows=12 columns=2
    item PBtn 34486 at=6,190,66,14 label="~New" hook=41048 command=0x03150300
    item PBtn 34487 at=78,190,66,14 label="~Delete" hook=41048 command=0x03150400
    item PBtn 34489 at=150,190,66,14 label="~Rename" hook=41048 command=0x03150500
    item PBtn 34496 at=222,190,66,14 label="~Settings" hook=41048 command=0x03150a00
    item MLTx 40400 at=6,210,288,30 lines=3 access="disciplineDialog_help"
    item PBtn 34498 at=228,244,66,14 label="~Close" command=0x03150800
end
itemlist 30598 title="~Options"
    item MItm 32808 label="Do not ~prompt for new discipline configuration files" value=1
end

# The discipline settings (dialog 59, hook 41260): the storage type (40155
# database, 40156 native, 40157 read-only native), the discipline's name and
# configuration file; the other settings (border sheet, working units with
# the standard units' combos 38041/38042 and their labels) are shown only
# (not stored).
dialog 59 title="Discipline Settings" size=320,200 hook=41260
    item Text 36363 at=80,6,230,12 label="Discipline:" access="disciplineDialog_name"
    item Text 36756 at=80,22,230,12 label="Configuration:" access="disciplineDialog_configFile"
    item Rado 40155 at=6,40,150,12 label="Database" hook=41048 group=1
    item Rado 40156 at=6,54,150,12 label="Native" hook=41048 group=1
    item Rado 40157 at=6,68,150,12 label="Native (read-only)" hook=41048 group=1
    item PBtn 34456 at=170,40,140,14 label="File DSN ~Location" hook=41048 command=0x03150a04
    item PBtn 34137 at=170,58,140,14 label="Edit ~Databases" hook=41048
    item PBtn 34457 at=170,76,140,14 label="~Feature Tables" hook=41048 command=0x03150a03
    item Text 36366 at=80,84,150,12 label="Border sheet:" hook=41048 access="disciplineDialog_borderFile"
    item CBox 38038 at=236,84,78,12 hook=41048 access="disciplineDialog_borderModel"
    item CBox 38041 at=6,84,44,12 label="MU:" hook=41048 access="disciplineDialog_masterUnit"
    item Text 36369 at=52,84,24,12 hook=41048 access="disciplineDialog_masterLabel"
    item CBox 38042 at=6,100,44,12 label="SU:" hook=41048 access="disciplineDialog_subUnit"
    item Text 36371 at=52,100,24,12 hook=41048 access="disciplineDialog_subLabel"
    item LBox 36812 at=6,116,150,30 hook=41049 rows=2 columns=1
    item LBox 36813 at=164,100,150,46 hook=41049 rows=4 columns=1
    item MLTx 40400 at=6,150,308,24 lines=2 access="disciplineDialog_help"
    item PBtn 34454 at=170,180,70,14 label="~OK" hook=41048
    item PBtn 34455 at=244,180,70,14 label="~Cancel" hook=41048
end

# The new discipline (dialog 98): its name and the discipline to copy from
# (combo 38130, hook 41259, "<Default Configuration>" first).
dialog 98 title="New Discipline" size=260,80
    item Text 36363 at=80,6,170,12 label="Name:" access="disciplineDialog_name"
    item CBox 38130 at=80,24,170,12 label="Copy from:" hook=41259 access="disciplineDialog_copyFrom"
    item PBtn -3 at=110,56,66,14 label="OK" action=OK
    item PBtn -4 at=184,56,66,14 label="Cancel" action=Cancel
end
