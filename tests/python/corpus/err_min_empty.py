# expect: error ValueError 3
a = []
m = min(a)
