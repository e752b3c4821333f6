# The key-in command table "TRELVAMOND": each key-in handler's words,
# derived from its name (cmd_trelvamond_conform_start answers
# "TRELVAMOND CONFORM START"), and its command number. Each subsystem adds
# the words of its handlers as they come.
commandtable TRELVAMOND
command 0x03010000 "TRELVAMOND UNLOAD"
command 0x03111300 "TRELVAMOND TOOLS FINDVALIDWATERMARKS"
command 0x03140100 "TRELVAMOND DATABASE CONNECT"
command 0x03140200 "TRELVAMOND DATABASE DISCONNECT"
command 0x03140500 "TRELVAMOND DATABASE USERS"
command 0x03140900 "TRELVAMOND DATABASE AUTOLOGIN"
command 0x031e0800 "TRELVAMOND WATERMARK UPDATEALL"
command 0x031e0d00 "TRELVAMOND WATERMARK UNBLOCKINVALIDATION"
command 0x03250600 "TRELVAMOND STANDARD EMPTY"
end
