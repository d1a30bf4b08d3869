Um
 30 
Dois
 20 
Tres
 10 

 0 

 0 
