# The texts of the command names and prompts that the plug-in's commands
# show in the status bar, by the numbers the commands pass to the host
# (list 1: command names, list 2: prompts; see host/README.md).
messagelist 1
    message 3 "Conform to Feature"
    message 10 "Remove KTS ID"
    message 11 "Place End Cell"
    message 14 "Edit Bilingual Text"
    message 17 "Place Lines"
    message 18 "Place Bilingual Text"
    message 20 "Place Street Light"
    message 21 "Place Cell With Type"
    message 22 "Place Predefined Text"
end

messagelist 2
    message 27 "Identify element to read from"
    message 100 "Identify element"
    message 101 "Identify element to remove its KTS ID"
    message 102 "Accept to remove the KTS IDs of the elements inside the fence"
    message 104 "Accept to remove the KTS IDs of the selected elements"
    message 106 "Accept to remove the KTS IDs of every element of the model"
    message 107 "Enter text point"
    message 108 "Define start point"
    message 109 "Define rotation or reset for no rotation"
    message 110 "Place the bracket label"
    message 111 "Place the luminaire label"
    message 112 "Place the pole label"
end
