# The product library's generic message boxes (dialogs 59000 to 59009).
# Every box has the dialog hook 59100, the message 59300, the icon item
# 59500 and a separator; the dialog hook lays the items out when the box
# opens, so the positions below are only where the items start.
#
# Item hooks: 59200 icon, toggles, radio buttons, OK, Cancel and the
# caller's push buttons 60005 to 60008; 59201 list box 59800, the selection
# buttons 60002 to 60004 and the text item 59700; 59202 the tree 60009.
# Box 59003 also holds the plug-in's in-place cell editors (hook 41002):
# 36414 a data field's required text, 36708 a tag's required value (55220
# in a box that compares, 36709 showing the value compared with), 37195
# its type, 37196 and 37197 its display.

# ---- 59000: push-button box (non-modal) ----
dialog 59000 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Sepr 0 at=6,60,168,2
    item PBtn 60005 at=18,72,48,14 hook=59200
    item PBtn 60006 at=72,72,48,14 hook=59200
    item PBtn 60007 at=126,72,48,14 hook=59200
    item PBtn 60008 at=180,72,48,14 hook=59200
end

# ---- 59001: radio box and prompt ----
dialog 59001 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Rado 59400 at=18,60,300,12 hook=59200 group=1
    item Rado 59401 at=18,78,300,12 hook=59200 group=1
    item Rado 59402 at=18,96,300,12 hook=59200 group=1
    item Rado 59403 at=18,114,300,12 hook=59200 group=1
    item Togl 59600 at=18,132,300,12 hook=59200
    item Sepr 0 at=6,150,168,2
    item PBtn 60000 at=18,160,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,160,60,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59002: text box ----
dialog 59002 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Text 59700 at=60,60,150,12 hook=59201
    item Togl 59600 at=18,84,300,12 hook=59200
    item Sepr 0 at=6,100,168,2
    item PBtn 60000 at=18,110,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,110,60,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59003: list selection box ----
dialog 59003 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item LBox 59800 at=12,60,300,90 hook=59201 rows=8
    item PBtn 60002 at=12,156,48,14 label="All" hook=59201
    item PBtn 60003 at=66,156,48,14 label="None" hook=59201
    item PBtn 60004 at=120,156,48,14 label="Invert" hook=59201
    item Text 36414 at=180,156,120,12 hook=41002 access="gSettings.dialog.fte.cells.cDataFieldA"
    item Text 36708 at=180,156,120,12 hook=41002 access="gSettings.dialog.fte.tags.cSetMatchValueA"
    item Text 55220 at=180,156,120,12 hook=41002 access="gSettings.dialog.fte.tags.cSetMatchValueA"
    item Text 36709 at=180,140,120,12 access="gSettings.dialog.fte.tags.cTemplateValueA"
    item Optn 37195 at=180,156,120,12 options="Character|Integer|Real" hook=41002 access="gSettings.dialog.fte.tags.iFormatType"
    item Optn 37196 at=180,156,120,12 options="Off|On|Don't Check" hook=41002 access="gSettings.dialog.fte.tags.iDisplayed"
    item Optn 37197 at=180,156,120,12 options="Off|On|Don't Check" hook=41002 access="gSettings.dialog.fte.tags.iDisplayed"
    item Togl 59600 at=18,174,300,12 hook=59200
    item Sepr 0 at=6,190,168,2
    item PBtn 60000 at=18,200,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,200,60,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59004: yes/no/retry box (the buttons close the box with their actions) ----
dialog 59004 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Togl 59600 at=18,60,300,12 hook=59200
    item Sepr 0 at=6,80,168,2
    item PBtn 60010 at=18,90,48,14 label="Yes" action=Yes
    item PBtn 60011 at=72,90,48,14 label="No" action=No
    item PBtn 60012 at=126,90,48,14 label="Retry" action=Retry
    item PBtn 60001 at=180,90,48,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59005: toggle box ----
dialog 59005 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Togl 59600 at=18,60,300,12 hook=59200
    item Togl 59601 at=18,78,300,12 hook=59200
    item Togl 59602 at=18,96,300,12 hook=59200
    item Togl 59603 at=18,114,300,12 hook=59200
    item Sepr 0 at=6,132,168,2
    item PBtn 60000 at=18,142,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,142,60,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59006: list box (non-modal) ----
dialog 59006 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item LBox 59800 at=12,60,300,90 hook=59201 rows=8
    item PBtn 60002 at=12,156,48,14 label="All" hook=59201
    item PBtn 60003 at=66,156,48,14 label="None" hook=59201
    item PBtn 60004 at=120,156,48,14 label="Invert" hook=59201
    item Sepr 0 at=6,176,168,2
    item PBtn 60005 at=320,60,72,14 hook=59200
    item PBtn 60006 at=320,84,72,14 hook=59200
    item PBtn 60007 at=320,108,72,14 hook=59200
    item PBtn 60008 at=320,132,72,14 hook=59200
end

# ---- 59007: list edit box ----
dialog 59007 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item LBox 59800 at=12,60,300,90 hook=59201 rows=8
    item PBtn 60002 at=12,156,48,14 label="All" hook=59201
    item PBtn 60003 at=66,156,48,14 label="None" hook=59201
    item PBtn 60004 at=120,156,48,14 label="Invert" hook=59201
    item PBtn 60005 at=320,60,72,14 hook=59200
    item PBtn 60006 at=320,84,72,14 hook=59200
    item PBtn 60007 at=320,108,72,14 hook=59200
    item PBtn 60008 at=320,132,72,14 hook=59200
    item Togl 59600 at=18,174,300,12 hook=59200
    item Sepr 0 at=6,190,168,2
    item PBtn 60000 at=18,200,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,200,60,14 label="Cancel" hook=59200 action=Cancel
    # The item-type properties' cell editors, shown while the user edits a
    # cell of the list: the required choice 37416, the regex level 37177,
    # and the value editor 55224 with the value on one line (35768) or on
    # several (40421), the regex level and the button 34520 that stores both.
    item Optn 37416 at=12,60,40,12 hook=59201 options="No|Yes" hidden
    item Optn 37177 at=12,60,120,12 hook=59201 options="Exact|File name wildcards|Character sets|Extended wildcards|Perl expressions|POSIX expressions" hidden
    item Gnrc 55224 at=12,60,300,60 hook=59201 hidden
    item Text 35768 at=14,62,240,12 hook=59201 hidden
    item MLTx 40421 at=14,76,240,24 lines=2 hook=59201 hidden
    item PBtn 34520 at=258,62,48,14 label="Apply" hook=59201 hidden
end

# ---- 59008: tree box ----
dialog 59008 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Tree 60009 at=12,60,300,120 hook=59202
    item Togl 59600 at=18,186,300,12 hook=59200
    item Sepr 0 at=6,202,168,2
    item PBtn 60000 at=18,212,60,14 label="OK" hook=59200 action=OK
    item PBtn 60001 at=100,212,60,14 label="Cancel" hook=59200 action=Cancel
end

# ---- 59009: push-button box (modal) ----
dialog 59009 title="Message" size=180,120 hook=59100 attributes=0x8
    item Gnrc 59500 at=6,6,32,32 hook=59200
    item MLTx 59300 at=48,6,330,12 lines=1
    item Sepr 0 at=6,60,168,2
    item PBtn 60005 at=18,72,48,14 hook=59200
    item PBtn 60006 at=72,72,48,14 hook=59200
    item PBtn 60007 at=126,72,48,14 hook=59200
    item PBtn 60008 at=180,72,48,14 hook=59200
    item PBtn 60001 at=234,72,48,14 label="Cancel" hook=59200 action=Cancel
end
