# expect: output
a = [11, 12, 13, 14, 15, 16, 17]
t = a[0]
for i in range(len(a) - 1):
    a[i] = a[i + 1]
a[-1] = t
print(a)
