# expect: output
a = [7, 3, 9, 1, 5, 8, 2]
n = len(a)
for i in range(n - 1):
    for j in range(n - 1 - i):
        if a[j] > a[j + 1]:
            a[j], a[j + 1] = a[j + 1], a[j]
for x in a:
    print(x, end=' ')
print()
