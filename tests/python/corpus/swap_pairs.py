# expect: output
a = [5, 3, 8, 1, 9, 2]
n = len(a)
for i in range(0, n - 1, 2):
    if a[i] > a[i + 1]:
        a[i], a[i + 1] = a[i + 1], a[i]
print(a)
