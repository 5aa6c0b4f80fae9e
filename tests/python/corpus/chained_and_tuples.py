# expect: output
x = y = 5
x, y = y + 1, x - 1
i = 0
a = [10, 20, 30]
i, a[i] = 2, 99
print(x, y, i, a)
p, q, r = a
print(p, q, r)
