A = []
for i in range(1, 10):
    A.append(i + 10)
t = A[0]
for i in range(8):
    A[i] = A[i + 1]
A[8] = t
for x in A:
    print(x, end=' ')
print()
