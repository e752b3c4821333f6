# The login and user dialogs.
#
# 20: the login dialog. Its items are bound to the login block of the
# settings record; hook 41014 builds the standard and discipline lists and
# follows the user name, hook 41006 keeps the password's mask. OK ends the
# modal run with OK, Disconnect with action 7.
dialog 20 title="Trelvamond Login" size=264,150
    item Labl 0 at=6,6,70,12 label="Standard:"
    item CBox 38040 at=80,6,176,12 hook=41014 access="gSettings.cStandardA"
    item Labl 0 at=6,24,70,12 label="Discipline:"
    item CBox 38039 at=80,24,176,12 hook=41014 access="gSettings.Discipline"
    item Labl 0 at=6,42,70,12 label="User name:"
    item Text 36211 at=80,42,176,12 hook=41014 access="gSettings.User"
    item CBox 38076 at=80,42,176,12 hook=41014 access="gSettings.User" hidden
    item Labl 0 at=6,60,70,12 label="Password:"
    item Text 36212 at=80,60,156,12 hook=41006 access="gSettings.cPasswordA"
    item PBtn 39143 at=240,60,16,12 label="..." command=0x031a0600
    item CBox 38016 at=80,78,176,12 hook=41014 access="gSettings.cDatabaseNameA" hidden
    item Togl 35211 at=80,96,176,12 label="Remember password" access="gSettings.StorePassword"
    item PBtn 34072 at=6,128,70,14 label="Configure..."
    item PBtn -3 at=120,128,64,14 label="OK" action=OK
    item PBtn -8 at=192,128,64,14 label="Disconnect" action=7
end

# 69: change password. Hook 41006 hands the two texts to the user manager's
# module; OK and Cancel end the modal run.
dialog 69 title="Change Password" size=220,80
    item Labl 0 at=6,6,80,12 label="New password:"
    item Text 36251 at=90,6,124,12 hook=41006
    item Labl 0 at=6,24,80,12 label="Confirm:"
    item Text 36252 at=90,24,124,12 hook=41006
    item PBtn 69001 at=82,58,64,14 label="OK" action=OK
    item PBtn 69002 at=150,58,64,14 label="Cancel" action=Cancel
end

# 21: the user manager. The items have their own values: the hooks (41007
# the list, 41009 the toggles and texts, 41010 the password fields, 41037 the
# combos) fill them from the working copy of the selected profile and write
# every change back. The tab pages name the groups of items; the items
# themselves sit in the dialog.
dialog 21 title="User Manager" size=520,400 attributes=0x8
    item LBox 36801 at=6,6,200,300 hook=41007 rows=20 columns=3
    item PBtn 34005 at=6,312,48,14 label="New" command=0x03130100 hook=41009
    item PBtn 34154 at=58,312,48,14 label="Group" command=0x03130f00 hook=41009
    item PBtn 34007 at=110,312,48,14 label="Delete" command=0x03130200 hook=41009
    item PBtn 34008 at=380,380,64,14 label="Save" command=0x03130300 hook=41009
    item PBtn 34006 at=450,380,64,14 label="Cancel" command=0x03130400 hook=41009
    item TPgL 42319 at=212,6,302,16 hook=41009
        page 42427 label="Login"
        end
        page 42420 label="Tools"
        end
        page 42423 label="Privileges"
        end
        page 42421 label="Locked"
        end
        page 42422 label="Certification"
        end
        page 42424 label="Signatures"
        end
        page 42426 label="Tasks"
        end
    item Text 36213 at=290,26,220,12 label="Login:" hook=41009
    item Text 36214 at=290,42,220,12 label="Full name:" hook=41009
    item Text 36215 at=290,58,220,12 label="Password:" hook=41010
    item Text 36216 at=290,74,220,12 label="Confirm:" hook=41010
    item Togl 35051 at=212,92,148,12 label="Administrator" hook=41009
    item Togl 35046 at=212,104,148,12 label="Modify standard" hook=41009
    item Togl 35276 at=212,116,148,12 label="View standard" hook=41009
    item Togl 35048 at=212,128,148,12 label="Conform" hook=41009
    item Togl 35047 at=212,140,148,12 label="Suggest features" hook=41009
    item Togl 35050 at=212,152,148,12 label="Reporting" hook=41009
    item Togl 35105 at=212,164,148,12 label="Drafting" hook=41009
    item Togl 35351 at=212,176,148,12 label="Start drafting menu" hook=41009
    item Togl 35268 at=212,188,148,12 label="Configure" hook=41009
    item Togl 35212 at=212,200,148,12 label="Retain password" hook=41009
    item Togl 35324 at=212,212,148,12 label="User Manager" hook=41009
    item Togl 35358 at=212,224,148,12 label="Brand" hook=41009
    item Togl 35359 at=212,236,148,12 label="Modify branding" hook=41009
    item Togl 35360 at=364,92,148,12 label="Lock standard" hook=41009
    item Togl 35355 at=364,104,148,12 label="Lock disciplines" hook=41009
    item Togl 35053 at=364,116,148,12 label="Lock report database" hook=41009
    item Togl 35280 at=364,128,148,12 label="Lock feature tables" hook=41009
    item Togl 35352 at=364,140,148,12 label="Allow other tables" hook=41009
    item Togl 35350 at=364,152,148,12 label="Place certify markers" hook=41009
    item Togl 35270 at=364,164,148,12 label="Certify" hook=41009
    item Togl 35356 at=364,176,148,12 label="Transient watermarks" hook=41009
    item Togl 35353 at=364,188,148,12 label="Place signature markers" hook=41009
    item Togl 35354 at=364,200,148,12 label="Sign" hook=41009
    item Togl 35357 at=364,212,148,12 label="Transient signatures" hook=41009
    item CBox 38031 at=290,252,220,12 label="Standard:" hook=41037
    item CBox 38029 at=290,266,220,12 label="Discipline:" hook=41037
    item CBox 38030 at=290,280,220,12 label="Reports:" hook=41037
    item Text 36727 at=290,294,180,12 label="Disciplines:" hook=41009
    item PBtn 34138 at=474,294,36,12 label="..." hook=41009
    item Text 36722 at=290,308,180,12 label="Tables:" hook=41009
    item PBtn 34081 at=474,308,36,12 label="..." command=0x03130500 hook=41009
    item Text 36723 at=290,322,180,12 label="Certify library:" hook=41009
    item PBtn 34108 at=474,322,36,12 label="..." command=0x03130900 hook=41009
    item Text 36720 at=290,336,140,12 label="Marker cell:" hook=41009
    item PBtn 39132 at=434,336,36,12 label="..." command=0x03130600 hook=41009
    item Text 36721 at=290,350,140,12 label="Watermark cell:" hook=41009
    item PBtn 39133 at=434,350,36,12 label="..." command=0x03130700 hook=41009
    item Text 36724 at=290,322,180,12 label="Signature library:" hook=41009 hidden
    item PBtn 34109 at=474,322,36,12 label="..." command=0x03130a00 hook=41009 hidden
    item Text 36725 at=290,336,140,12 label="Signature marker:" hook=41009 hidden
    item PBtn 39140 at=434,336,36,12 label="..." command=0x03130600 hook=41009 hidden
    item Text 36726 at=290,350,140,12 label="Signature cell:" hook=41009 hidden
    item PBtn 39141 at=434,350,36,12 label="..." command=0x03130700 hook=41009 hidden
    item Text 36728 at=212,364,300,12 hook=41009
    item PBtn 34180 at=6,330,64,14 label="Inbox" hook=41009
    item PBtn 34181 at=74,330,64,14 label="Clear cache" hook=41009
    item PBtn 34182 at=142,330,64,14 label="Clear settings" hook=41009
    item PBtn 34183 at=6,348,64,14 label="Configuration" hook=41009
    item PBtn 34082 at=74,348,64,14 label="Menu file" hook=41009
    item PBtn 34137 at=142,348,64,14 label="Databases" hook=41009
    item PBtn 34609 at=6,366,64,14 label="Standards" hook=41009
    item PBtn 34610 at=74,366,64,14 label="Disciplines" hook=41009
    item MLTx 40425 at=6,384,360,12 lines=1
end

# 23: the administration dialog: the user's buttons, the administrator's
# buttons (enabled for administrators only), the message line 36729, the
# variable-name field 36730 and the help area 40425 (hook 41104); the
# tab-page list (hook 41281) opens on the page last shown.
dialog 23 title="Trelvamond Administration" size=360,260
    item TPgL 42330 at=6,6,348,16 hook=41281
        page 42331 label="User"
        end
        page 42332 label="Administrator"
        end
        page 42333 label="Help"
        end
    item Text 36729 at=6,26,348,12
    item PBtn 34188 at=6,44,110,14 label="Change Password" command=0x031a0600 hook=41104
    item PBtn 34184 at=122,44,110,14 label="Local Configuration" hook=41104
    item PBtn 34180 at=238,44,110,14 label="Inbox" hook=41104
    item PBtn 34181 at=6,62,110,14 label="Clear Cache" hook=41104
    item PBtn 34182 at=122,62,110,14 label="Clear Settings" hook=41104
    item PBtn 34191 at=6,84,110,14 label="Users" command=0x03140500 hook=41104
    item PBtn 34606 at=122,84,110,14 label="Menu File" hook=41104
    item PBtn 34604 at=238,84,110,14 label="New Discipline Config" hook=41104
    item PBtn 34605 at=6,102,110,14 label="New Discipline Text" hook=41104
    item PBtn 34193 at=122,102,110,14 label="Default Variables" hook=41104
    item PBtn 34083 at=238,102,110,14 label="Default Config Text" hook=41104
    item PBtn 34611 at=6,120,110,14 label="Server Version" hook=41104
    item PBtn 34609 at=122,120,110,14 label="Standards" hook=41104
    item PBtn 34610 at=238,120,110,14 label="Disciplines" hook=41104
    item PBtn 34450 at=6,138,110,14 label="Deploy Version" hook=41104
    item PBtn 34600 at=122,138,110,14 label="Quick Help" hook=41104
    item PBtn 34601 at=238,138,110,14 label="Reference Manual" hook=41104
    item Text 36730 at=6,160,348,12
    item MLTx 40425 at=6,176,348,50 lines=4
    item PBtn 34453 at=216,236,64,14 label="Save" action=OK hook=41104
    item PBtn 34454 at=290,236,64,14 label="Cancel" action=Cancel hook=41104
end

# 97: the discipline update's offer. Hook 41258 fills the list (a check
# icon, name, description, version, installed version, modified) and
# handles the buttons: OK collects the choice (one version per
# discipline), Cancel, select all, none, invert.
dialog 97 title="Update Disciplines" size=420,220
    item LBox 36832 at=6,6,408,170 rows=12 columns=6 hook=41258 attributes=4
    item PBtn 34475 at=6,184,60,14 label="All" hook=41258
    item PBtn 34476 at=72,184,60,14 label="None" hook=41258
    item PBtn 34477 at=138,184,60,14 label="Invert" hook=41258
    item PBtn 34473 at=282,184,64,14 label="OK" hook=41258
    item PBtn 34474 at=350,184,64,14 label="Cancel" hook=41258
end

# 47: the client configuration. Hook 41078 fills the items from the
# client set-up, lists the server's and the client's version folders,
# enables the items and takes the values back; Save closes it with OK.
dialog 47 title="Trelvamond Client Configuration" size=340,200
    item Labl 0 at=6,6,90,12 label="Client folder:"
    item Text 36437 at=100,6,234,12 hook=41078
    item Labl 0 at=6,24,90,12 label="Server folder:"
    item Text 36439 at=100,24,234,12 hook=41078
    item Labl 0 at=6,42,90,12 label="Server version:"
    item CBox 38057 at=100,42,100,12 hook=41078
    item Labl 0 at=6,60,90,12 label="Client version:"
    item Text 36438 at=100,60,100,12 hook=41078
    item CBox 38058 at=206,60,100,12 hook=41078
    item PBtn 34451 at=310,60,24,12 label="..." hook=41078
    item Togl 35586 at=6,80,200,12 label="Automatically Update Local" hook=41078
    item Togl 35587 at=6,94,200,12 label="Check for server updates" hook=41078
    item Togl 35588 at=6,108,200,12 label="Start automatically" hook=41078
    item Togl 35589 at=6,122,200,12 label="Copy and launch locally" hook=41078
    item MLTx 40425 at=6,140,328,30 lines=2
    item PBtn 34453 at=200,178,64,14 label="Save" hook=41078
    item PBtn -4 at=270,178,64,14 label="Cancel" hook=41078
end

# 200 to 215, 217 to 219, 230 to 242: the tool boxes, one for each
# combination of the four tool rights and the user-manager right (the
# key-in 0x031a0100 picks one); hook 41241 serves them.
dialog 200 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 201 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 202 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 203 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 204 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 205 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 206 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 207 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 208 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 209 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 210 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 211 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 212 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 213 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 214 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 215 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 217 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 218 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 219 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 230 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 231 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 232 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 233 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 234 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 235 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 236 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 237 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 238 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 239 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 240 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 241 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end
dialog 242 title="Trelvamond" size=300,60 hook=41241
    item Labl 0 at=6,6,288,12 label="Trelvamond tools"
end

# 24: the server settings (versions); 90 and 91: the new server and client
# versions, typed or kept (hook 41078 fills and takes the field).
dialog 24 title="Trelvamond Server Settings" size=260,80
    item Labl 0 at=6,6,100,12 label="Server version:"
    item Labl 0 at=6,24,100,12 label="Client version:"
    item PBtn 24001 at=190,58,64,14 label="Close" action=Cancel
end
dialog 90 title="Upgrade Server Version" size=240,60
    item Labl 0 at=6,6,100,12 label="New server version:"
    item Text 36440 at=110,6,124,12 hook=41078
    item PBtn 90001 at=102,40,64,14 label="OK" action=OK
    item PBtn 90002 at=170,40,64,14 label="Cancel" action=Cancel
end
dialog 91 title="Upgrade Client Version" size=240,60
    item Labl 0 at=6,6,100,12 label="New client version:"
    item Text 36441 at=110,6,124,12 hook=41078
    item PBtn 91001 at=102,40,64,14 label="OK" action=OK
    item PBtn 91002 at=170,40,64,14 label="Cancel" action=Cancel
end
