Um
 40 
Dois
 30 
Tres
 20 
Quatro
 10 

 0 
