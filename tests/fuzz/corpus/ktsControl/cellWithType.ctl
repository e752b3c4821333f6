REVISION = 3 2024-05-01
:{ Roads ; a group
Pole,POLE1,10,3,2,DASHED,1.5,45,12,13,,,Y,27,2.5,11,4,1,2,P2,Y,,Y,20,4,2,3
Lamp,LAMP1,10,3,2,0,1,0,13,0,TEXT,,ISize,27,2.5,11,4,1,2,S
Pipe Cap Ends,CAP1,12,,,,,p2,14,15
Duct,,10,1,0,4,,,40 : trailing note
{ Nested | note
Run,!MACRO,Tools.Run
Odd,!DRAW,5
}
:( comment
:}
}
