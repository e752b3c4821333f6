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
# 36823 (hook 41207: action, target table, feature, user), the accept,
# reject and undecided buttons (hook 41206), the symbology text 40413 and
# the preview 40673 (hook 41208).
dialog 80 title="Review Suggested Features" size=420,300 attributes=0x8
    item LBox 36823 at=6,6,408,150 hook=41207 rows=12 columns=4
    item MLTx 40413 at=6,162,260,60 lines=6
    item Gnrc 40673 at=274,162,140,100 hook=41208
    item PBtn 34156 at=6,230,60,14 label="~Accept" hook=41206
    item PBtn 34157 at=72,230,60,14 label="~Reject" hook=41206
    item PBtn 34158 at=138,230,60,14 label="~Undecided" hook=41206
    item PBtn 1 at=274,276,60,14 label="OK" action=OK
    item PBtn 2 at=340,276,60,14 label="Cancel" action=Cancel
end
