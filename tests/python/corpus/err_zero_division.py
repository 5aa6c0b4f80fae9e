# expect: error ZeroDivisionError 6
a = [4, 2, 0, 1]
s = 0
for x in a:
    print(x)
    s += 100 // x
