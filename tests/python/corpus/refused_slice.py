# expect: refused 3
a = [5, 4, 3, 2]
b = a[1:3]
print(b)
