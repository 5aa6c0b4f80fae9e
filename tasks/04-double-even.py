A = []
for i in range(10):
    A.append(10 - i)
for i in range(0, 10, 2):
    A[i] *= 2
for x in A:
    print(x, end=' ')
print()
