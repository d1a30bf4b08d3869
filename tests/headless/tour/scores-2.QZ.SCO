Um
 10 

 0 
Tres
-32768 

 0 

 0 
