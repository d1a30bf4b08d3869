Ana Zumo
 32767 
Concei‡„o lia
 500 
A name longer than twenty-five characters
 300 
Beto
 300 
Neg
-5 
