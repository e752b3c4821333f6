{Short
Pole,POLE1,10,3,2,1,1,0,12,HELLO,y,27,2.5,11,4,1,2,0
Edge,!Extend
Clip,!clip
