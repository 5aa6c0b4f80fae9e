# expect: error IndexError 5
a = [0] * 10
for i in range(10):
    a[i] = i
print(a[10])
