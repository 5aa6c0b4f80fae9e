# expect: refused 3
a = [1, 2]
x = 2.5 * a[0]
